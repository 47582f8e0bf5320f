#include "app/api/api_http_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include "app/api/api_guards.h"
#include "app/api/api_socket.h"
#include "app/api/api_tcp_server.h"

namespace velmora {
namespace {

constexpr int kNotFound = 404;

ApiResponse routeNotFound() { return plainTextResponse(kNotFound, "Route not found"); }

}  // namespace

ApiHttpServer::ApiHttpServer(QObject* parent) : QAbstractHttpServer(parent) {}

ApiHttpServer::~ApiHttpServer() = default;

bool ApiHttpServer::listenOn(const QHostAddress& address, quint16 port, QString* error) {
  auto* tcpServer = new ApiTcpServer(this);
  if (!tcpServer->listen(address, port)) {
    if (error != nullptr) *error = tcpServer->errorString();
    delete tcpServer;
    return false;
  }
  bind(tcpServer);
  tcpServer_ = tcpServer;
  return true;
}

quint16 ApiHttpServer::port() const { return tcpServer_ != nullptr ? tcpServer_->serverPort() : 0; }

void ApiHttpServer::closeNow() {
  if (tcpServer_ == nullptr) return;
  tcpServer_->close();
  tcpServer_->abortConnections();
}

bool ApiHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const ApiHandler routed = [this, socket](const QHttpServerRequest& passed) {
    return router_.route(passed, socket).value_or(routeNotFound());
  };
  const ApiHandler signedIn = [&routed](const QHttpServerRequest& passed) {
    return requireSignedIn(passed, routed);
  };
  answer(request, socket, rejectBrowserRequests(request, signedIn));
  return true;
}

void ApiHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  answer(request, socket, routeNotFound());
}

void ApiHttpServer::answer(const QHttpServerRequest& request, QTcpSocket* socket, const ApiResponse& response) {
  if (auto* connection = qobject_cast<ApiSocket*>(socket)) connection->requestAnswered();
  QHttpServerResponder responder = makeResponder(request, socket);
  const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
  if (request.method() == QHttpServerRequest::Method::Head) {
    // The head the GET would send, without its body.
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeBody(QByteArray());
    return;
  }
  responder.write(response.body, {{"Content-Type", response.contentType}}, status);
}

}  // namespace velmora
