/*
 * Reads the flag from the open profile's ui_state box and turns the setting into a start or stop
 * of the server it is handed.
 */
#include "app/api/http_api_setting_notifier.h"

#include "app/api/local_api_server.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"

namespace velmora {

bool loadHttpApiEnabled() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return false;
  // The false default is itself a bool, so a missing key passes the type check below.
  const store::Value stored = uiState->getValue(store::Key(kHttpApiEnabledKey), store::Value(false));
  if (!stored.is<bool>()) throw HttpApiSettingError("The stored value of \"httpApiEnabled\" is not a bool.");
  return stored.get<bool>();
}

void applyHttpApiSetting(const HttpApiSettingNotifier& setting, LocalApiServer* server) {
  if (server == nullptr) return;
  if (setting.enabled()) {
    startHttpApi(*server);
  } else {
    stopHttpApi(*server);
  }
}

}  // namespace velmora
