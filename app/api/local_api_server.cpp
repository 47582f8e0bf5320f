/*
 * Runs an HTTP server on the loopback address for one state container. The pointer running_ is the
 * whole on/off state: a start fills it once the server listens, a stop empties it, and the port is
 * read through it.
 */
#include "app/api/local_api_server.h"

#include <QHostAddress>
#include <QString>
#include <string>

#include "app/api/api_http_server.h"
#include "app/api/build_api_router.h"
#include "app/platform/log_file.h"

namespace velmora {
LocalApiServer::LocalApiServer(StateContainer& container, quint16 port)
    : container_(&container), requestedPort_(port) {}

LocalApiServer::~LocalApiServer() { stopHttpApi(*this); }

quint16 LocalApiServer::port() const { return running_ ? running_->port() : 0; }

void startHttpApi(LocalApiServer& server) {
  if (server.running_) return;
  auto http = std::make_unique<ApiHttpServer>(server.limits_);
  buildApiRouter(http->router(), server.container());
  QString error;
  // The new server stays in a local pointer until it listens, so a failed start destroys it and
  // running_ stays null.
  if (!http->listenOn(QHostAddress(QHostAddress::LocalHost), server.requestedPort_, &error)) {
    const std::string reason = error.toStdString();
    logError("HTTP-Service konnte nicht starten", std::string_view(reason));
    return;
  }
  logInfo("HTTP-Service lauscht auf http://127.0.0.1:" + std::to_string(http->port()));
  server.running_ = std::move(http);
}

void stopHttpApi(LocalApiServer& server) {
  if (!server.running_) return;
  // Closing comes first because deleteLater deletes only once the event loop gets to it; release()
  // empties running_ at once, so a start right afterwards builds a new server.
  server.running_->closeNow();
  // Later, as a request of this server may be on the stack when it is stopped.
  server.running_.release()->deleteLater();
}

}  // namespace velmora
