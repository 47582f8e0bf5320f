#include "tests/fakes/fake_sync_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace velmora::testing {

namespace {

std::string methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
  }
}

}  // namespace

std::optional<std::string> FakeSyncServer::Request::header(const std::string& lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return std::nullopt;
}

FakeSyncServer::FakeSyncServer() {
  port_ = listen(QHostAddress::LocalHost, 0);
  if (port_ == 0) throw std::runtime_error("The fake sync server cannot listen");
  on("GET", "/sync/health");
}

FakeSyncServer::~FakeSyncServer() = default;

std::string FakeSyncServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

FakeSyncServer::Route& FakeSyncServer::on(const std::string& method, const std::string& path) {
  return routes_[{method, path}];
}

std::vector<FakeSyncServer::Request> FakeSyncServer::requestsTo(const std::string& path) const {
  std::vector<Request> found;
  for (const Request& request : requests_) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}

void FakeSyncServer::releaseHeld() {
  std::vector<Held> held;
  held.swap(held_);
  for (const Held& waiting : held) {
    Route route = scriptFor(waiting.method, waiting.path);
    route.held = false;
    if (waiting.socket) respond(waiting.socket, route);
  }
}

bool FakeSyncServer::waitForRequests(std::size_t count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return requests_.size() >= count; }, timeoutMs);
}

bool FakeSyncServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  Request recorded;
  recorded.method = methodName(request.method());
  recorded.path = request.url().path().toStdString();
  recorded.query = request.url().query().toStdString();
  for (const auto& [name, value] : request.headers()) {
    recorded.headers.emplace_back(name.toLower().toStdString(), value.toStdString());
  }
  recorded.body = request.body().toStdString();
  requests_.push_back(recorded);

  const Route route = scriptFor(recorded.method, recorded.path);
  if (route.held) {
    held_.push_back({QPointer<QTcpSocket>(socket), recorded.method, recorded.path});
  } else if (route.delay.count() > 0) {
    QTimer::singleShot(route.delay, this, [socket = QPointer<QTcpSocket>(socket), route] {
      if (socket) respond(socket, route);
    });
  } else {
    respond(socket, route);
  }
  return true;
}

void FakeSyncServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
  respond(socket, {.status = 404, .body = R"({"error":"Not found"})"});
}

FakeSyncServer::Route FakeSyncServer::scriptFor(const std::string& method, const std::string& path) const {
  const auto found = routes_.find({method, path});
  if (found != routes_.end()) return found->second;
  return {.status = 404, .body = R"({"error":"Not found"})"};
}

// Written by hand rather than through a responder, so that a held answer can go to a socket
// that the client may have closed meanwhile (the caller checks it still exists).
void FakeSyncServer::respond(QTcpSocket* socket, const Route& route) {
  if (socket->state() != QAbstractSocket::ConnectedState) return;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
  if (!route.contentType.empty()) head += "Content-Type: " + QByteArray::fromStdString(route.contentType) + "\r\n";
  head += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(route.body.size())) + "\r\n\r\n";
  socket->write(head + QByteArray::fromStdString(route.body));
}

}  // namespace velmora::testing
