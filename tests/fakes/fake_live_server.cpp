#include "tests/fakes/fake_live_server.h"

#include <QTest>
#include <gtest/gtest.h>

namespace velmora::testing {

void FakeLiveServer::take(std::unique_ptr<QWebSocket> socket) {
  if (socket->requestUrl().path() != "/sync/live") {
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    socket.release()->deleteLater();
    return;
  }
  const int number = ++accepted_;
  connect(socket.get(), &QWebSocket::textMessageReceived, this,
          [this, number](const QString& text) { frames_.push_back({number, text.toStdString()}); });
  connections_.push_back({number, std::move(socket)});
}

std::vector<std::string> FakeLiveServer::types() const {
  std::vector<std::string> types;
  for (const Frame& frame : frames_) {
    const Json json = frame.json();
    types.push_back(json.is_object() ? json.value("type", std::string("?")) : std::string("?"));
  }
  return types;
}

std::vector<FakeLiveServer::Json> FakeLiveServer::framesOfType(const std::string& type) const {
  std::vector<Json> found;
  for (const Frame& frame : frames_) {
    Json json = frame.json();
    if (json.is_object() && json.value("type", std::string()) == type) found.push_back(std::move(json));
  }
  return found;
}

int FakeLiveServer::openConnectionCount() const {
  int open = 0;
  for (const Connection& connection : connections_) {
    if (connection.socket->state() == QAbstractSocket::ConnectedState) ++open;
  }
  return open;
}

void FakeLiveServer::send(const Json& message) { sendText(message.dump()); }

void FakeLiveServer::sendText(const std::string& text) {
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
    if (it->socket->state() != QAbstractSocket::ConnectedState) continue;
    it->socket->sendTextMessage(QString::fromStdString(text));
    return;
  }
  ADD_FAILURE() << "The fake live server has no open connection to send to";
}

void FakeLiveServer::closeAll() {
  for (Connection& connection : connections_) connection.socket->close();
}

void FakeLiveServer::dropAll() {
  for (Connection& connection : connections_) connection.socket->abort();
}

bool FakeLiveServer::waitForFrames(std::size_t count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return frames_.size() >= count; }, timeoutMs);
}

bool FakeLiveServer::waitForConnections(int count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return accepted_ >= count; }, timeoutMs);
}

bool FakeLiveServer::waitForOpenConnections(int count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return openConnectionCount() >= count; }, timeoutMs);
}

}  // namespace velmora::testing
