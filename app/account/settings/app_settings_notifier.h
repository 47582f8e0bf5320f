#pragma once

#include <memory>
#include <string>

#include "app/account/settings/app_settings_storage.h"
#include "app/core/notifier.h"
#include "app/data/records/app_settings.h"
#include "app/core/state_container.h"
#include "app/shortcuts/shortcut_binding.h"

namespace velmora {

// The one holder of the profile's AppSettings. Every change builds a new record, writes it
// and only then publishes it; a write that fails leaves the state as it was.
class AppSettingsNotifier : public Notifier<AppSettings> {
 public:
  explicit AppSettingsNotifier(std::shared_ptr<AppSettingsStorage> storage);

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
