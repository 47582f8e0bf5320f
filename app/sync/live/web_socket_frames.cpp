/*
 * Turns outgoing payloads into masked client frames and cuts a server's byte stream back into
 * checked messages. Reading runs as a loop in next(): it decodes a header at the read position,
 * has checkHeader() judge it before the payload has to be there, then hands the payload to
 * completeFrame(), which joins fragments and checks text and close payloads. The read position and
 * the half-built message outlast a call, so one reader belongs to one connection and one buffer.
 * The first broken rule goes through failWith(), after which next() reads nothing more.
 */
#include "app/sync/live/web_socket_frames.h"

#include <utility>

namespace velmora {
namespace {

constexpr std::uint8_t kFinBit = 0x80;
constexpr std::uint8_t kReservedBits = 0x70;
constexpr std::uint8_t kOpcodeBits = 0x0F;
constexpr std::uint8_t kMaskBit = 0x80;
constexpr std::uint8_t kLengthBits = 0x7F;
// RFC 6455 §5.5: a control frame fits into the short length form.
constexpr std::uint64_t kMaxControlPayload = 125;

// The top bit of the four-bit opcode marks control frames: 0x8, 0x9 and 0xA have it, text 0x1 has
// not. Unassigned values such as 0xB pass too, so checkHeader() asks isKnownOpcode() first.
bool isControlOpcode(std::uint8_t opcode) { return (opcode & 0x08) != 0; }

bool isKnownOpcode(std::uint8_t opcode) {
  switch (static_cast<WebSocketOpcode>(opcode)) {
    case WebSocketOpcode::continuation:
    case WebSocketOpcode::text:
    case WebSocketOpcode::binary:
    case WebSocketOpcode::close:
    case WebSocketOpcode::ping:
    case WebSocketOpcode::pong:
      return true;
  }
  return false;
}

// The codes a peer may put into a close frame (RFC 6455 §7.4): the defined ones that are meant
// to travel, and the ranges for libraries and applications.
bool isSendableCloseCode(std::uint16_t code) {
  if (code >= 3000 && code <= 4999) return true;
  // 1005 and 1006 stay out because they only report locally that a close carried no code or never
  // came; 1012 to 2999 are refused as well.
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011);
}

// The caller must have checked that count bytes lie at offset. The cast to an unsigned byte keeps
// a byte such as 0xFF from being sign-extended over the higher bits. The bytes 01 2C give 1 * 256
// + 44 = 300.
std::uint64_t webSocketBigEndian(const QByteArray& bytes, qsizetype offset, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

}  // namespace

QByteArray clientWebSocketFrame(WebSocketOpcode opcode, QByteArrayView payload, const std::array<char, 4>& mask) {
  QByteArray frame;
  // Room for the largest header: 2 fixed bytes, 8 of extended length and 4 of mask.
  frame.reserve(payload.size() + 14);
  frame.append(static_cast<char>(kFinBit | static_cast<std::uint8_t>(opcode)));
  const auto length = static_cast<std::uint64_t>(payload.size());
  if (length <= 125) {
    frame.append(static_cast<char>(kMaskBit | length));
  } else if (length <= 0xFFFF) {
    // 126 says that two length bytes follow, high byte first. A payload of 300 bytes is announced
    // as FE 01 2C, FE being 126 with the mask bit.
    frame.append(static_cast<char>(kMaskBit | 126));
    for (int shift = 8; shift >= 0; shift -= 8) frame.append(static_cast<char>((length >> shift) & 0xFF));
  } else {
    frame.append(static_cast<char>(kMaskBit | 127));
    for (int shift = 56; shift >= 0; shift -= 8) frame.append(static_cast<char>((length >> shift) & 0xFF));
  }
  frame.append(mask.data(), 4);
  // The mask repeats every four bytes, so payload byte 4 meets mask[0] again. The receiver undoes
  // it with the same XOR, using the mask bytes written just before.
  for (qsizetype i = 0; i < payload.size(); ++i) frame.append(static_cast<char>(payload[i] ^ mask[i % 4]));
  return frame;
}

QByteArray webSocketClosePayload(std::uint16_t code, const QByteArray& reason) {
  QByteArray payload;
  payload.append(static_cast<char>(code >> 8));
  payload.append(static_cast<char>(code & 0xFF));
  // The reason shares the control frame's 125 bytes with the code.
  payload.append(reason.left(static_cast<qsizetype>(kMaxControlPayload) - 2));
  return payload;
}

// Takes one character per round: the lead byte fixes how many bytes follow and which range the
// second one may have. C0, C1, F5 to FF and a stray trailing byte cannot lead and are refused. E0
// 80 80 fails because the byte after E0 must be at least A0. Empty input is valid.
bool isValidUtf8(QByteArrayView bytes) {
  qsizetype i = 0;
  const qsizetype size = bytes.size();
  while (i < size) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int trail = 0;
    // The smallest and largest second byte for this lead byte; they rule out the overlong
    // forms, the surrogates (ED A0..BF) and code points above U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The lead byte counts too: with E2 82 at the very end, size - i is 2 and trail is 2, so the
    // character is cut off and refused. The loop below therefore stays inside the bytes.
    if (size - i <= trail) return false;
    for (int k = 1; k <= trail; ++k) {
      const auto byte = static_cast<std::uint8_t>(bytes[i + k]);
      const std::uint8_t min = k == 1 ? low : 0x80;
      const std::uint8_t max = k == 1 ? high : 0xBF;
      if (byte < min || byte > max) return false;
    }
    i += trail + 1;
  }
  return true;
}

std::optional<WebSocketMessage> WebSocketFrameReader::next(QByteArray& buffer) {
  while (!fault_) {
    const qsizetype available = buffer.size() - read_;
    // Each return for lack of bytes comes before read_ moves past the frame, so the next call
    // decodes the same header again from its start.
    if (available < 2) {
      dropReadBytes(buffer);
      return std::nullopt;
    }
    const auto first = static_cast<std::uint8_t>(buffer[read_]);
    const auto second = static_cast<std::uint8_t>(buffer[read_ + 1]);
    const bool masked = (second & kMaskBit) != 0;
    qsizetype headerSize = 2;
    std::uint64_t length = second & kLengthBits;
    if (length == 126 || length == 127) {
      const int extended = length == 126 ? 2 : 8;
      if (available < headerSize + extended) {
        dropReadBytes(buffer);
        return std::nullopt;
      }
      length = webSocketBigEndian(buffer, read_ + headerSize, extended);
      headerSize += extended;
      // Tested ahead of checkHeader(), so such a length fails as a protocol error and not as a
      // message that is too big.
      if (extended == 8 && (length >> 63) != 0) {
        return failWith(webSocketClose::protocolError, "the server sent a frame length with its highest bit set");
      }
    }
    const std::uint8_t opcode = first & kOpcodeBits;
    // Must come before the length enters signed arithmetic: from here on a control frame has at
    // most 125 bytes and a data frame stays within the message limit.
    if (std::optional<WebSocketFault> fault =
            checkHeader((first & kFinBit) != 0, first & kReservedBits, opcode, masked, length)) {
      return failWith(fault->closeCode, std::move(fault->reason));
    }
    // Only reached for unmasked frames, so no masking key follows the length.
    const qsizetype frameSize = headerSize + static_cast<qsizetype>(length);
    if (available < frameSize) {
      dropReadBytes(buffer);
      return std::nullopt;
    }
    QByteArray payload = buffer.mid(read_ + headerSize, static_cast<qsizetype>(length));
    read_ += frameSize;
    // No message means that a fragment was stored or that a fault was set. The loop condition
    // tells the two apart: it reads on after the first and stops after the second.
    if (std::optional<WebSocketMessage> message =
            completeFrame((first & kFinBit) != 0, static_cast<WebSocketOpcode>(opcode), std::move(payload))) {
      return message;
    }
  }
  return std::nullopt;
}

void WebSocketFrameReader::dropReadBytes(QByteArray& buffer) {
  // Both steps belong together: read_ counts from the front of the buffer, so it must return to
  // zero once those bytes are gone.
  buffer.remove(0, read_);
  read_ = 0;
}

std::optional<WebSocketFault> WebSocketFrameReader::checkHeader(bool fin, std::uint8_t reserved, std::uint8_t opcode,
                                                                bool masked, std::uint64_t length) const {
  const auto fault = [](std::uint16_t code, QString reason) { return WebSocketFault{code, std::move(reason)}; };
  // No extension is ever agreed on, so no reserved bit has a meaning.
  if (reserved != 0) return fault(webSocketClose::protocolError, "the server sent a frame with a reserved bit set");
  if (!isKnownOpcode(opcode)) {
    return fault(webSocketClose::protocolError, QStringLiteral("the server sent a frame of unknown opcode %1").arg(opcode));
  }
  // RFC 6455 §5.1: frames from the server are never masked.
  if (masked) return fault(webSocketClose::protocolError, "the server sent a masked frame");
  // Control frames are settled here, so a ping may come between two fragments of a message without
  // touching the fragment state.
  if (isControlOpcode(opcode)) {
    if (!fin) return fault(webSocketClose::protocolError, "the server sent a fragmented control frame");
    if (length > kMaxControlPayload) {
      return fault(webSocketClose::protocolError, "the server sent a control frame of more than 125 bytes");
    }
    return std::nullopt;
  }
  const auto op = static_cast<WebSocketOpcode>(opcode);
  if (op == WebSocketOpcode::continuation && !fragmentedOpcode_) {
    return fault(webSocketClose::protocolError, "the server sent a continuation frame without a message to continue");
  }
  if (op != WebSocketOpcode::continuation && fragmentedOpcode_) {
    return fault(webSocketClose::protocolError, "the server started a new message before it ended the last one");
  }
  const auto limit = static_cast<std::uint64_t>(maxMessageBytes_);
  const auto soFar = static_cast<std::uint64_t>(fragments_.size());
  // The first test also keeps the sum from wrapping around. With a limit of 1000 and 900 bytes
  // collected, a fragment of 100 still fits, while one of 200 makes 1100 and is refused.
  if (length > limit || soFar + length > limit) {
    return fault(webSocketClose::messageTooBig,
                 QStringLiteral("the server sent a message of more than %1 bytes").arg(maxMessageBytes_));
  }
  return std::nullopt;
}

std::optional<WebSocketMessage> WebSocketFrameReader::completeFrame(bool fin, WebSocketOpcode opcode,
                                                                    QByteArray payload) {
  switch (opcode) {
    case WebSocketOpcode::ping:
    case WebSocketOpcode::pong:
      return WebSocketMessage{opcode, std::move(payload)};
    case WebSocketOpcode::close:
      if (payload.size() == 1) return failWith(webSocketClose::protocolError, "the server sent a close frame of one byte");
      if (payload.size() >= 2 && !isSendableCloseCode(static_cast<std::uint16_t>(webSocketBigEndian(payload, 0, 2)))) {
        return failWith(webSocketClose::protocolError, "the server sent a close frame with an invalid code");
      }
      // An empty payload is sliced at 0 and a bare code at 2; both leave an empty reason, which
      // passes.
      if (!isValidUtf8(QByteArrayView(payload).sliced(std::min<qsizetype>(payload.size(), 2)))) {
        return failWith(webSocketClose::invalidData, "the server sent a close reason that is not UTF-8");
      }
      return WebSocketMessage{opcode, std::move(payload)};
    case WebSocketOpcode::continuation:
    case WebSocketOpcode::text:
    case WebSocketOpcode::binary:
      break;
  }
  // A message in a single frame takes this path too: its opcode is stored here and taken out again
  // below. A continuation keeps the opcode of the first fragment, which checkHeader() has made
  // sure exists.
  if (opcode != WebSocketOpcode::continuation) fragmentedOpcode_ = opcode;
  fragments_.append(payload);
  if (!fin) return std::nullopt;
  WebSocketMessage message{*std::exchange(fragmentedOpcode_, std::nullopt), std::exchange(fragments_, {})};
  // Checked on the joined message, because a character may be split between two fragments.
  if (message.opcode == WebSocketOpcode::text && !isValidUtf8(message.payload)) {
    return failWith(webSocketClose::invalidData, "the server sent a text message that is not UTF-8");
  }
  return message;
}

// Gives back nothing so that callers can return it directly. The fault stays set for the life of
// the reader; LiveSocket::open() puts a new reader in place for the next connection.
std::optional<WebSocketMessage> WebSocketFrameReader::failWith(std::uint16_t closeCode, QString reason) {
  fault_ = WebSocketFault{closeCode, std::move(reason)};
  fragments_.clear();
  return std::nullopt;
}

}  // namespace velmora
