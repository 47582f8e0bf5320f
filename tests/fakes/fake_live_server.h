#pragma once

#include <QObject>
#include <QWebSocket>
#include <cstddef>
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
  int openConnectionCount() const;

  // To the newest open connection.
  void send(const Json& message);
  void sendText(const std::string& text);
  // The server ends every open connection with a close handshake, or drops them without one.
  void closeAll();
  void dropAll();

  // Runs the event loop until the condition holds; false after the time-out.
  bool waitForFrames(std::size_t count, int timeoutMs = 5000) const;
  bool waitForConnections(int count, int timeoutMs = 5000) const;
  bool waitForOpenConnections(int count, int timeoutMs = 5000) const;

 private:
  struct Connection {
    int number;
    std::unique_ptr<QWebSocket> socket;
  };
  std::vector<Connection> connections_;
  std::vector<Frame> frames_;
  int accepted_ = 0;
};

}  // namespace velmora::testing
