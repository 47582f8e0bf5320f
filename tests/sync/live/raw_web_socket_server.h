#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::testing {

// A frame as a client sent it, unmasked.
struct ClientFrame {
  std::uint8_t firstByte = 0;  // FIN, reserved bits and opcode
  bool masked = false;
  std::array<char, 4> mask{};
  QByteArray payload;

  std::uint8_t opcode() const { return firstByte & 0x0F; }
  std::optional<std::uint16_t> closeCode() const;
};

// One server frame written out by hand: the first byte (FIN, reserved bits, opcode) as given,
// the shortest length form, and a mask when one is given.
QByteArray rawServerFrame(std::uint8_t firstByte, const QByteArray& payload,
                          std::optional<std::array<char, 4>> mask = std::nullopt);
// Only the header of a frame that says it carries `length` bytes, in the 64-bit length form.
QByteArray rawServerFrameHeader(std::uint8_t firstByte, std::uint64_t length);
QByteArray rawClosePayload(std::uint16_t code, const QByteArray& reason = {});

// A WebSocket server on 127.0.0.1 that speaks byte by byte: it answers each opening request as
// a test says, then sends exactly the bytes the test gives, so a client meets frames no
// well-behaved server would send. It keeps what each client sent.
class RawWebSocketServer : public QObject {
 public:
  // The answer to an opening request, from the Sec-WebSocket-Key the client sent.
  using Answer = std::function<QByteArray(const QByteArray& key)>;

  RawWebSocketServer();

  QUrl url(const QString& path = "/live") const;
  quint16 port() const { return server_.serverPort(); }
  void setAnswer(Answer answer) { answer_ = std::move(answer); }
  // A 101 with the right Sec-WebSocket-Accept, worked out here on its own.
  static QByteArray acceptingAnswer(const QByteArray& key);
  static QByteArray acceptFor(const QByteArray& key);

  int connectionCount() const { return static_cast<int>(connections_.size()); }
  // Of the newest connection.
  void send(const QByteArray& bytes);
  void drop();
  const QByteArray& request() const;
  std::vector<ClientFrame> frames() const;
  bool clientHasClosed() const;

  bool waitForConnections(int count) const;
  bool waitForHandshake() const;
  bool waitForFrames(std::size_t count) const;
  bool waitForClientClose() const;

 private:
  struct Connection {
    std::unique_ptr<QTcpSocket> socket;
    QByteArray request;
    QByteArray received;  // after the request
    bool answered = false;
    bool closed = false;
  };
  void take(QTcpSocket* socket);
  void read(Connection& connection);
  const Connection& newest() const;

  QTcpServer server_;
  Answer answer_ = &RawWebSocketServer::acceptingAnswer;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace velmora::testing
