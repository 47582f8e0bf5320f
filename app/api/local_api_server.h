#pragma once

#include <QtGlobal>
#include <memory>

#include "app/api/api_connection_limits.h"
#include "app/core/state_container.h"

namespace velmora {

class ApiHttpServer;

inline constexpr quint16 kLocalApiPort = 8788;

// The local API of this process: the state container that its routes read and change, and the
// HTTP server while it runs. It is made once for the container and stays stopped until a
// profile opens with the API enabled.
class LocalApiServer {
 public:
  // The port is a parameter so that tests can take a free one (0).
  explicit LocalApiServer(StateContainer& container, quint16 port = kLocalApiPort);
  ~LocalApiServer();
  LocalApiServer(const LocalApiServer&) = delete;
  LocalApiServer& operator=(const LocalApiServer&) = delete;

  StateContainer& container() const { return *container_; }
  bool isRunning() const { return running_ != nullptr; }
  // The bound port while running, else 0.
  quint16 port() const;
  // Taken at the next start; tests use small bounds.
  void setConnectionLimits(ApiConnectionLimits limits) { limits_ = limits; }

 private:
  friend void startHttpApi(LocalApiServer& server);
  friend void stopHttpApi(LocalApiServer& server);

  StateContainer* container_;
  quint16 requestedPort_;
  ApiConnectionLimits limits_;
  std::unique_ptr<ApiHttpServer> running_;
};

// Builds the router and serves it on 127.0.0.1, unless the server runs already. Logs the
// address on success; a failure (the port is taken) is logged as an error and leaves it
// stopped, and the program goes on without the API.
void startHttpApi(LocalApiServer& server);
// Closes the running server, if any, and cuts its open connections at once.
void stopHttpApi(LocalApiServer& server);

// The container's server object: linkLocalApi makes it, for the port it names; none in a
// container without the local API. It lives as long as the container (the program's lives until
// the process ends).
inline const Provider<std::shared_ptr<LocalApiServer>> localApiServerProvider{
    [](Ref&) { return std::shared_ptr<LocalApiServer>(); }};

inline LocalApiServer* localApiServer(StateContainer& container) { return container.read(localApiServerProvider).get(); }

}  // namespace velmora
