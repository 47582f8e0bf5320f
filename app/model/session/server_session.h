#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/state_container.h"

namespace velmora {

class SyncServerClient;

// Who is signed in at which sync server, as the open profile keeps it.
struct SessionKeys {
  std::string serverUrl{};
  std::optional<std::string> accountName{};
  std::optional<std::string> accountEmail{};
  std::optional<std::string> token{};
};

// The server session of the open profile as sign-in, the profile page and the feedback see it.
// Sync holds it (one holder for every opened profile); these only take, end and use it.
class ServerSession {
 public:
  virtual ~ServerSession() = default;
  virtual SessionKeys keys() const = 0;
  // Calls back on every change of the session or of the holder that keeps it.
  virtual Subscription listen(std::function<void()> onChange) = 0;
  // Takes the session of a sign-in; stored only while a profile is open.
  virtual void adoptSession(const std::string& accountEmail, const std::string& accountName,
                            const std::string& token) = 0;
  // Ends the session: no more syncing, the session keys deleted from the open profile.
  virtual void disconnect() = 0;
  // A fresh client for the current address and token.
  virtual std::unique_ptr<SyncServerClient> newServerClient() const = 0;
  // Sends the user's own profile picture; none on success, else the text to show.
  virtual QCoro::Task<std::optional<std::string>> uploadOwnAvatar(QByteArray bytes, std::string mimeType) = 0;
};

// The shell puts sync's session here (linkSync). Unlinked, there is no session: no keys, no
// change, a sign-in taken nowhere, a client with no address (see unlinked_interface.h).
std::shared_ptr<ServerSession> unlinkedServerSession(Ref&);
inline const Provider<std::shared_ptr<ServerSession>> serverSessionProvider{unlinkedServerSession};

inline ServerSession& serverSession(StateContainer& container) { return *container.read(serverSessionProvider); }

}  // namespace velmora
