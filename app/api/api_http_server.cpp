/*
 * Ties the listening socket to the route table: listenOn creates a server whose handler is handle,
 * and each request that its connections read goes through both guards and the router before an
 * answer comes back.
 */
#include "app/api/api_http_server.h"

#include "app/api/api_guards.h"

namespace velmora {
namespace {

ApiResponse routeNotFound() { return plainTextResponse(404, "Route not found"); }

}  // namespace

ApiHttpServer::ApiHttpServer(ApiConnectionLimits limits, QObject* parent) : QObject(parent), limits_(limits) {}

ApiHttpServer::~ApiHttpServer() = default;

bool ApiHttpServer::listenOn(const QHostAddress& address, quint16 port, QString* error) {
  auto* tcpServer = new ApiTcpServer([this](const ApiRequest& request) { return handle(request); }, limits_, this);
  if (!tcpServer->listen(address, port)) {
    if (error != nullptr) *error = tcpServer->errorString();
    delete tcpServer;
    return false;
  }
  // Set only once listening has worked, so until then port() gives 0 and closeNow() does nothing.
  tcpServer_ = tcpServer;
  return true;
}

quint16 ApiHttpServer::port() const { return tcpServer_ != nullptr ? tcpServer_->serverPort() : 0; }

void ApiHttpServer::closeNow() {
  if (tcpServer_ == nullptr) return;
  // Listening ends first, so no new client is taken in while the open ones are cut.
  tcpServer_->close();
  tcpServer_->abortConnections();
}

ApiResponse ApiHttpServer::handle(const ApiRequest& request) const {
  // The chain is built from the inside out, so a request that a guard refuses never reaches a
  // route. The lambdas refer to locals of this call, which holds because the chain runs before it
  // returns.
  const ApiHandler routed = [this](const ApiRequest& passed) { return router_.route(passed).value_or(routeNotFound()); };
  const ApiHandler signedIn = [&routed](const ApiRequest& passed) { return requireSignedIn(passed, routed); };
  return rejectBrowserRequests(request, signedIn);
}

}  // namespace velmora
