#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/records/field_changes.h"
#include "app/data/records/insertion_ordered_map.h"

namespace velmora {

// The appearance and shortcut settings of a profile, kept in the box "settings" under the key
// "app_settings". It has no JSON form.
class AppSettings {
 public:
  struct Fields {
    bool isDark = true;
    std::int64_t accentColor = 0xFF8B5CF6;  // ARGB
    // Action id to the stored text of the binding that replaces the action's default.
    TextMap shortcutOverrides{};
    std::optional<std::string> themeId{};  // "eigenes" selects the custom colours
    // The three custom colours as decimal ARGB integers joined by ",".
    std::optional<std::string> customColors{};
  };

  struct Changes {
    std::optional<bool> isDark{};
    std::optional<std::int64_t> accentColor{};
    std::optional<TextMap> shortcutOverrides{};
    std::optional<std::string> themeId{};
    std::optional<std::string> customColors{};
  };

  AppSettings() = default;
  explicit AppSettings(Fields fields) : fields_(std::move(fields)) {}

  AppSettings copyWith(Changes changes) const;

  const Fields& fields() const { return fields_; }
  bool isDark() const { return fields_.isDark; }
  std::int64_t accentColor() const { return fields_.accentColor; }
  const TextMap& shortcutOverrides() const {
    return fields_.shortcutOverrides;
  }
  const std::optional<std::string>& themeId() const { return fields_.themeId; }
  const std::optional<std::string>& customColors() const { return fields_.customColors; }

 private:
  Fields fields_;
};

}  // namespace velmora
