#pragma once

// Stand-in for the AppSettings record until the records land on main. It lives in a namespace
// of its own, so that its symbols never meet those of the real record in one program.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmora {
namespace settings_stand_in {

struct AppSettings {
  bool isDark = true;
  std::uint32_t accentColor = 0xFF8B5CF6;
  std::map<std::string, std::string> shortcutOverrides;
  std::optional<std::string> themeId;
  std::optional<std::string> customColors;
};

}  // namespace settings_stand_in

using settings_stand_in::AppSettings;

}  // namespace velmora
