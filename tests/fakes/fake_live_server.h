#pragma once

#include <QObject>
#include <QWebSocket>
#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::testing {

// The live WebSocket "/sync/live" of the fake sync server, on that server's own port: it takes
// the upgrade requests the HTTP server hands over, records every text frame in order, sends
// frames on demand and can refuse, close or drop connections. Upgrades to any other path are
// closed at once.
class FakeLiveServer : public QObject {
  Q_OBJECT

 public:
  using Json = nlohmann::ordered_json;

  struct Frame {
    int connection = 0;  // 1 for the first connection accepted, and so on
    std::string text;
    Json json() const { return Json::parse(text, nullptr, false); }
  };

  // Takes one upgraded connection.
  void take(std::unique_ptr<QWebSocket> socket);

  const std::vector<Frame>& frames() const { return frames_; }
  // The "type" of every frame, in order.
  std::vector<std::string> types() const;
  std::vector<Json> framesOfType(const std::string& type) const;
  void clearFrames() { frames_.clear(); }
  int connectionCount() const { return accepted_; }
  // The close code of each connection that has ended, in the order they ended.
  const std::vector<int>& closeCodes() const { return closeCodes_; }
  int openConnectionCount() const;

  // To the newest open connection.
  void send(const Json& message);
  void sendText(const std::string& text);
  // The server ends every open connection with a close handshake, or drops them without one.
  void closeAll();
  void dropAll();

  // Passes what each client sends on to the other clients, as the sync server does. A client's
  // presence tells the others the peers of its space (clientId = its connection number, userId
  // "user-<n>", name "Member <n>"); its cursor, draft, marquee and link go to them with the space
  // of its last presence and its client id. Off at start.
  void relayBetweenClients(bool on) { relay_ = on; }

  // Runs the event loop until the condition holds; false after the time-out.
  bool waitForFrames(std::size_t count, int timeoutMs = 5000) const;
  bool waitForConnections(int count, int timeoutMs = 5000) const;
  bool waitForOpenConnections(int count, int timeoutMs = 5000) const;

 private:
  struct Connection {
    int number;
    std::unique_ptr<QWebSocket> socket;
  };
  void received(int connection, const std::string& text);
  void relayPresence(const std::string& spaceId);
  void sendTo(int connection, const Json& message);

  // Before the connections: a socket going away with them still reports its close.
  std::vector<int> closeCodes_;
  std::vector<Connection> connections_;
  std::vector<Frame> frames_;
  int accepted_ = 0;
  bool relay_ = false;
  std::map<int, Json> presences_;  // each client's last presence, by connection number
};

}  // namespace velmora::testing
