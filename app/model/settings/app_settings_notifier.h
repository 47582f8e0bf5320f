#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/model/settings/app_settings_storage.h"
#include "app/core/notifier.h"
#include "app/data/records/app_settings.h"
#include "app/core/state_container.h"
#include "app/model/shortcuts/shortcut_binding.h"
#include "app/theme/theme_preset.h"

class QColor;

namespace velmora {

// The one holder of the profile's AppSettings. Every change builds a new record, writes it
// and only then publishes it; a write that fails leaves the state as it was.
class AppSettingsNotifier : public Notifier<AppSettings> {
 public:
  explicit AppSettingsNotifier(std::shared_ptr<AppSettingsStorage> storage);

  // Chooses a preset (built-in or the custom one) and its dark flag; the custom colours stay,
  // so the custom palette remains selectable after a built-in preset was chosen.
  void setTheme(const ThemePreset& preset);
  void setAccentColor(std::int64_t argb);
  // Stores the three colours and selects them; the theme is dark when the text is brighter
  // than the page.
  void saveCustomColors(const QColor& page, const QColor& card, const QColor& text);

  // Stores the binding as an override of the action, or removes the override when the
  // binding equals the action's default.
  void setShortcut(const std::string& id, const ShortcutBinding& binding);
  // Removes the action's override; without one nothing is written or published.
  void resetShortcut(const std::string& id);
  // Empties the overrides, and writes and publishes also when there were none.
  void resetAllShortcuts();

 private:
  void save(AppSettings next);

  std::shared_ptr<AppSettingsStorage> storage_;
};

inline const NotifierProvider<AppSettingsNotifier> appSettingsProvider{[](Ref& ref) {
  return std::make_unique<AppSettingsNotifier>(ref.watch(appSettingsStorageProvider));
}};

}  // namespace velmora
