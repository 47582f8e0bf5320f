/*
 * Plays the server's end of the live connection for tests. Text from a socket is first written to
 * the frame log and then, if relaying is on, passed to the other clients, so frames that cannot be
 * relayed are still recorded. A client's last presence supplies the space for its later cursor,
 * draft, marquee and link frames, so the presence has to come first. Ended connections stay in the
 * list, which is why sending and counting look at the socket state. Frames arrive while the Qt
 * event loop runs, as it does in the waits.
 */
#include "tests/fakes/fake_live_server.h"

#include <QTest>
#include <gtest/gtest.h>

namespace velmora::testing {

void FakeLiveServer::take(std::unique_ptr<QWebSocket> socket) {
  if (socket->requestUrl().path() != "/sync/live") {
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    // release() takes the socket from the unique_ptr, which would otherwise delete it a second
    // time; deleteLater() leaves the deletion to the event loop.
    socket.release()->deleteLater();
    return;
  }
  // Counted after the path check, so a refused upgrade gets no number and does not satisfy
  // waitForConnections.
  const int number = ++accepted_;
  connect(socket.get(), &QWebSocket::textMessageReceived, this,
          [this, number](const QString& text) { received(number, text.toStdString()); });
  // The pointer stays valid after the move below, because moving a unique_ptr does not move the
  // socket it owns.
  QWebSocket* raw = socket.get();
  connect(raw, &QWebSocket::disconnected, this, [this, raw] { closeCodes_.push_back(raw->closeCode()); });
  connections_.push_back({number, std::move(socket)});
}

void FakeLiveServer::received(int connection, const std::string& text) {
  frames_.push_back({connection, text});
  if (!relay_) return;
  // With exceptions turned off, malformed text gives a discarded value, which fails the
  // is_object() test.
  const Json message = Json::parse(text, nullptr, false);
  if (!message.is_object() || !message.contains("type")) return;
  const std::string type = message.value("type", std::string());
  if (type == "presence") {
    // Stored before the relay, so that the others already get the sender's new state. A presence
    // without a space is stored too and thereby stops the relay of the client's later frames.
    presences_[connection] = message;
    if (message["spaceId"].is_string()) relayPresence(message["spaceId"].get<std::string>());
    return;
  }
  if (type != "cursor" && type != "draft" && type != "marquee" && type != "link") return;
  const auto presence = presences_.find(connection);
  if (presence == presences_.end() || !presence->second["spaceId"].is_string()) return;
  Json relayed{{"type", type}, {"spaceId", presence->second["spaceId"]}, {"clientId", connection}};
  for (const auto& [key, value] : message.items()) {
    if (key != "type") relayed[key] = value;
  }
  for (const Connection& other : connections_) {
    if (other.number != connection) sendTo(other.number, relayed);
  }
}

// Builds a separate list for each receiver, which leaves out the receiver itself: with clients 1
// and 2 in a space, 1 is told of 2 and 2 of 1. A connection without peers in the space gets an
// empty list.
void FakeLiveServer::relayPresence(const std::string& spaceId) {
  for (const Connection& receiver : connections_) {
    Json peers = Json::array();
    for (const auto& [number, presence] : presences_) {
      if (number == receiver.number || presence["spaceId"] != spaceId) continue;
      peers.push_back({{"clientId", number}, {"userId", "user-" + std::to_string(number)},
                       {"name", "Member " + std::to_string(number)}, {"area", presence["area"]},
                       {"docId", presence["docId"]}, {"activeItemIds", presence["activeItemIds"]},
                       {"activity", presence["activity"]}});
    }
    sendTo(receiver.number, {{"type", "presence"}, {"spaceId", spaceId}, {"peers", peers}});
  }
}

// A connection that is unknown or no longer open is passed over silently, so a relay goes on after
// one client has left.
void FakeLiveServer::sendTo(int connection, const Json& message) {
  for (const Connection& open : connections_) {
    if (open.number == connection && open.socket->state() == QAbstractSocket::ConnectedState) {
      open.socket->sendTextMessage(QString::fromStdString(message.dump()));
    }
  }
}

// A frame that is no object or has no type counts as "?", so the positions match those in
// frames().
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
  // Connections are appended as they are accepted, so going backwards finds the newest one that is
  // still open.
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
    if (it->socket->state() != QAbstractSocket::ConnectedState) continue;
    it->socket->sendTextMessage(QString::fromStdString(text));
    return;
  }
  // Marks the running test as failed but does not stop it.
  ADD_FAILURE() << "The fake live server has no open connection to send to";
}

void FakeLiveServer::closeAll() {
  // close() just starts the handshake; the close codes are added when the disconnected signals
  // arrive.
  for (Connection& connection : connections_) connection.socket->close();
}

void FakeLiveServer::dropAll() {
  for (Connection& connection : connections_) connection.socket->abort();
}

// Compares with all frames since the last clearFrames(), not with those that arrive during the
// wait.
bool FakeLiveServer::waitForFrames(std::size_t count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return frames_.size() >= count; }, timeoutMs);
}

// Counts ended connections too: to wait for a reconnect after the first connection was dropped,
// pass 2.
bool FakeLiveServer::waitForConnections(int count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return accepted_ >= count; }, timeoutMs);
}

bool FakeLiveServer::waitForOpenConnections(int count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return openConnectionCount() >= count; }, timeoutMs);
}

}  // namespace velmora::testing
