#pragma once

#include <memory>
#include <stdexcept>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"

namespace velmora {

// The stored "httpApiEnabled" is not a bool.
class HttpApiSettingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the open profile has the local API: its ui_state value "httpApiEnabled", false when
// the key is missing or no profile is open. The program only reads it; a profile gets the API
// when the flag was put into its ui_state from outside.
class HttpApiSettingNotifier : public Notifier<bool> {
 public:
  explicit HttpApiSettingNotifier(bool enabled) : Notifier<bool>(enabled) {}

  bool enabled() const { return state(); }
};

// Raises HttpApiSettingError for a stored value that is not a bool.
bool loadHttpApiEnabled();

// Made anew for every storage generation, so each profile open reads the flag again.
inline const NotifierProvider<HttpApiSettingNotifier> httpApiEnabledProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return std::make_unique<HttpApiSettingNotifier>(loadHttpApiEnabled());
}};

class LocalApiServer;

// Starts or stops the local API's server after the setting; nothing without a server object.
void applyHttpApiSetting(const HttpApiSettingNotifier& setting, LocalApiServer* server);

}  // namespace velmora
