/*
 * Writes WebSocket frames by hand and runs a loopback server whose replies a test controls down to
 * the byte. Each accepted socket gets its own record: bytes up to the first blank line form the
 * opening request, and later bytes pile up undecoded. Frames are decoded from that buffer afresh
 * on every query, so asking twice gives the same frames again. Sending, dropping and inspecting
 * act on the newest connection, so a reconnect changes what they refer to. The waits run the Qt
 * event loop, which lets the socket signals arrive.
 */
#include "tests/sync/live/raw_web_socket_server.h"

#include <QCryptographicHash>
#include <QTest>
#include <stdexcept>

namespace velmora::testing {

std::optional<std::uint16_t> ClientFrame::closeCode() const {
  if (opcode() != 0x8 || payload.size() < 2) return std::nullopt;
  // The code is big-endian: payload bytes 03 E8 give 1000. Without the casts to unsigned, E8 could
  // be sign-extended where char is signed and overwrite the high byte.
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(payload[0]) << 8) | static_cast<std::uint8_t>(payload[1]));
}

QByteArray rawServerFrame(std::uint8_t firstByte, const QByteArray& payload, std::optional<std::array<char, 4>> mask) {
  QByteArray frame(1, static_cast<char>(firstByte));
  const char maskBit = mask ? char(0x80) : char(0);
  const auto length = static_cast<std::uint64_t>(payload.size());
  // Lengths up to 125 fit the second byte itself, while 126 and 127 there announce a 2-byte or
  // 8-byte length. A payload of 300 bytes is written as 126, 01, 2C.
  if (length < 126) {
    frame.append(static_cast<char>(maskBit | static_cast<char>(length)));
  } else if (length <= 0xFFFF) {
    frame.append(static_cast<char>(maskBit | 126));
    frame.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
  } else {
    frame.append(static_cast<char>(maskBit | 127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.append(static_cast<char>((length >> shift) & 0xFF));
  }
  if (!mask) return frame + payload;
  frame.append(mask->data(), 4);
  // The four mask bytes repeat over the payload. XOR undoes itself, so the same step in frames()
  // recovers the plain bytes.
  for (qsizetype i = 0; i < payload.size(); ++i) frame.append(static_cast<char>(payload[i] ^ (*mask)[i % 4]));
  return frame;
}

// Always ten bytes with the mask bit clear. A length of 5 still takes the 8-byte form, where
// rawServerFrame would use a single byte, and no payload follows.
QByteArray rawServerFrameHeader(std::uint8_t firstByte, std::uint64_t length) {
  QByteArray header(1, static_cast<char>(firstByte));
  header.append(char(127));
  for (int shift = 56; shift >= 0; shift -= 8) header.append(static_cast<char>((length >> shift) & 0xFF));
  return header;
}

QByteArray rawClosePayload(std::uint16_t code, const QByteArray& reason) {
  QByteArray payload;
  payload.append(static_cast<char>(code >> 8)).append(static_cast<char>(code & 0xFF));
  return payload + reason;
}

RawWebSocketServer::RawWebSocketServer() {
  // Port 0 lets the system pick a free port, which url() then reads back.
  if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("The raw WebSocket server cannot listen");
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) take(socket);
  });
}

QUrl RawWebSocketServer::url(const QString& path) const {
  return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(path));
}

QByteArray RawWebSocketServer::acceptFor(const QByteArray& key) {
  // The key is hashed as the text the client sent, without decoding its base64, and the result
  // encodes the raw 20-byte digest rather than its hex form.
  return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

QByteArray RawWebSocketServer::acceptingAnswer(const QByteArray& key) {
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
         acceptFor(key) + "\r\n\r\n";
}

void RawWebSocketServer::take(QTcpSocket* socket) {
  auto connection = std::make_unique<Connection>();
  // The record takes over a socket that the QTcpServer also has as a child. Since connections_ is
  // declared after server_, the sockets are destroyed first and the server does not delete them
  // again.
  connection->socket.reset(socket);
  // The signal handlers keep this pointer. It stays valid when the vector grows because each
  // record is allocated on its own and none is removed.
  Connection* raw = connection.get();
  connect(socket, &QTcpSocket::readyRead, this, [this, raw] { read(*raw); });
  connect(socket, &QTcpSocket::disconnected, this, [raw] { raw->closed = true; });
  connections_.push_back(std::move(connection));
}

void RawWebSocketServer::read(Connection& connection) {
  const QByteArray bytes = connection.socket->readAll();
  if (connection.answered) {
    connection.received += bytes;
    return;
  }
  connection.request += bytes;
  const qsizetype end = connection.request.indexOf("\r\n\r\n");
  // A request may arrive in pieces, so the search covers everything gathered so far and waits for
  // the next read if the blank line is still missing.
  if (end < 0) return;
  // Bytes behind the blank line already belong to frames, so they are copied out before the
  // truncation would discard them.
  connection.received = connection.request.mid(end + 4);
  connection.request.truncate(end + 4);
  QByteArray key;
  for (const QByteArray& line : connection.request.split('\n')) {
    // The header name matches in any case, but the value comes from the original line because the
    // key is case-sensitive. Trimming also removes the carriage return left by the split. Without
    // this header the answer gets an empty key.
    if (line.toLower().startsWith("sec-websocket-key:")) key = line.mid(line.indexOf(':') + 1).trimmed();
  }
  connection.answered = true;
  connection.socket->write(answer_(key));
}

const RawWebSocketServer::Connection& RawWebSocketServer::newest() const {
  if (connections_.empty()) throw std::logic_error("The raw WebSocket server has no connection yet");
  return *connections_.back();
}

void RawWebSocketServer::send(const QByteArray& bytes) { newest().socket->write(bytes); }

void RawWebSocketServer::drop() { newest().socket->abort(); }

const QByteArray& RawWebSocketServer::request() const { return newest().request; }

bool RawWebSocketServer::clientHasClosed() const { return newest().closed; }

std::vector<ClientFrame> RawWebSocketServer::frames() const {
  std::vector<ClientFrame> frames;
  const QByteArray& bytes = newest().received;
  qsizetype at = 0;
  // Stops at the first incomplete frame, so only whole frames are returned and the rest shows up
  // in a later call.
  while (bytes.size() - at >= 2) {
    ClientFrame frame;
    frame.firstByte = static_cast<std::uint8_t>(bytes[at]);
    frame.masked = (static_cast<std::uint8_t>(bytes[at + 1]) & 0x80) != 0;
    std::uint64_t length = static_cast<std::uint8_t>(bytes[at + 1]) & 0x7F;
    qsizetype header = 2;
    const int extended = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (bytes.size() - at < header + extended) break;
    if (extended > 0) {
      length = 0;
      for (int i = 0; i < extended; ++i) length = (length << 8) | static_cast<std::uint8_t>(bytes[at + header + i]);
      header += extended;
    }
    if (frame.masked) {
      if (bytes.size() - at < header + 4) break;
      for (int i = 0; i < 4; ++i) frame.mask[i] = bytes[at + header + i];
      header += 4;
    }
    // Compared as unsigned 64-bit before any cast, so a huge announced length ends the loop
    // instead of turning negative.
    if (static_cast<std::uint64_t>(bytes.size() - at - header) < length) break;
    frame.payload = bytes.mid(at + header, static_cast<qsizetype>(length));
    if (frame.masked) {
      for (qsizetype i = 0; i < frame.payload.size(); ++i) frame.payload[i] = static_cast<char>(frame.payload[i] ^ frame.mask[i % 4]);
    }
    frames.push_back(std::move(frame));
    at += header + static_cast<qsizetype>(length);
  }
  return frames;
}

bool RawWebSocketServer::waitForConnections(int count) const {
  // Closed connections count too, since records stay in the list.
  return QTest::qWaitFor([&] { return connectionCount() >= count; }, 5000);
}

bool RawWebSocketServer::waitForHandshake() const {
  return QTest::qWaitFor([&] { return !connections_.empty() && connections_.back()->answered; }, 5000);
}

bool RawWebSocketServer::waitForFrames(std::size_t count) const {
  // The emptiness check comes first because frames() throws while there is no connection.
  return QTest::qWaitFor([&] { return !connections_.empty() && frames().size() >= count; }, 5000);
}

bool RawWebSocketServer::waitForClientClose() const {
  return QTest::qWaitFor([&] { return !connections_.empty() && connections_.back()->closed; }, 5000);
}

}  // namespace velmora::testing
