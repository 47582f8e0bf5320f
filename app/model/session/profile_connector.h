#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>
#include <string>

#include "app/core/state_container.h"

namespace velmora {

// Connects the open local profile to the sync server with the account's password, as the sync
// dialogs ask for it; the sign-in flow does it.
class ProfileConnector {
 public:
  virtual ~ProfileConnector() = default;
  // None when connected, else the text to show.
  virtual QCoro::Task<std::optional<std::string>> connectProfile(std::string password) = 0;
};

// The shell puts the sign-in flow here (linkAccount). Unlinked, connecting answers that
// signing in is not available (see unlinked_interface.h).
std::shared_ptr<ProfileConnector> unlinkedProfileConnector(Ref&);
inline const Provider<std::shared_ptr<ProfileConnector>> profileConnectorProvider{unlinkedProfileConnector};

inline ProfileConnector& profileConnector(StateContainer& container) { return *container.read(profileConnectorProvider); }

}  // namespace velmora
