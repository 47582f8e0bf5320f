#include <stdexcept>

#include "app/model/session/profile_connector.h"
#include "app/model/session/server_session.h"

namespace velmora {

std::shared_ptr<ServerSession> unlinkedServerSession(Ref&) {
  throw std::logic_error("No server session: this container was not linked to sync");
}

std::shared_ptr<ProfileConnector> unlinkedProfileConnector(Ref&) {
  throw std::logic_error("No profile connector: this container was not linked to the sign-in flow");
}

}  // namespace velmora
