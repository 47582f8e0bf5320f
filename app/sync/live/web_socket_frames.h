#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace velmora {

// The frame layer of RFC 6455 as a client sees it, without extensions.
enum class WebSocketOpcode : std::uint8_t {
  continuation = 0x0,
  text = 0x1,
  binary = 0x2,
  close = 0x8,
  ping = 0x9,
  pong = 0xA,
};

// The close codes this client sends (RFC 6455 §7.4.1).
namespace webSocketClose {
inline constexpr std::uint16_t normal = 1000;
inline constexpr std::uint16_t goingAway = 1001;
inline constexpr std::uint16_t protocolError = 1002;
inline constexpr std::uint16_t invalidData = 1007;
inline constexpr std::uint16_t messageTooBig = 1009;
}  // namespace webSocketClose

// A whole text or binary message (its fragments joined, text checked to be UTF-8), or one
// control frame.
struct WebSocketMessage {
  WebSocketOpcode opcode = WebSocketOpcode::text;
  QByteArray payload;
};

// Why the server's byte stream cannot be read on: the code to close with and the text to log.
struct WebSocketFault {
  std::uint16_t closeCode = webSocketClose::protocolError;
  QString reason;
};

// One client frame: final, masked with `mask` as every client frame must be.
QByteArray clientWebSocketFrame(WebSocketOpcode opcode, QByteArrayView payload, const std::array<char, 4>& mask);

// The payload of a close frame: the code in network order, then the UTF-8 reason.
QByteArray webSocketClosePayload(std::uint16_t code, const QByteArray& reason = {});

// Whether the bytes are well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// Reads the frames a server sends and joins fragments into messages. A frame or message longer
// than the limit is refused from its header, before its payload is waited for. After a fault the
// reader gives nothing more.
class WebSocketFrameReader {
 public:
  explicit WebSocketFrameReader(std::int64_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

  // Reads the next message or control frame of `buffer`; nothing while more bytes are needed or
  // once fault() is set. The bytes read leave the front of `buffer` only when more are needed, so
  // a read full of small frames moves the rest of the buffer once, not once for each frame; until
  // then the caller may only append to it.
  std::optional<WebSocketMessage> next(QByteArray& buffer);
  const std::optional<WebSocketFault>& fault() const { return fault_; }

 private:
  std::optional<WebSocketMessage> failWith(std::uint16_t closeCode, QString reason);
  std::optional<WebSocketFault> checkHeader(bool fin, std::uint8_t reserved, std::uint8_t opcode, bool masked,
                                            std::uint64_t length) const;
  std::optional<WebSocketMessage> completeFrame(bool fin, WebSocketOpcode opcode, QByteArray payload);
  void dropReadBytes(QByteArray& buffer);

  std::int64_t maxMessageBytes_;
  // How much of the front of the buffer has been read already.
  qsizetype read_ = 0;
  // The fragments of a message that has not seen its final frame yet.
  std::optional<WebSocketOpcode> fragmentedOpcode_;
  QByteArray fragments_;
  std::optional<WebSocketFault> fault_;
};

}  // namespace velmora
