#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace velmora {

// The opening handshake of RFC 6455 §4 from the client's side, with no subprotocol and no
// extension offered.

// A server's answer head is a few hundred bytes; one that runs on is not waited for.
inline constexpr qsizetype kMaxWebSocketHandshakeAnswerBytes = 16 * 1024;

// The GET that asks `url`'s server to upgrade; `key` is the base64 of 16 fresh random bytes.
QByteArray webSocketOpeningRequest(const QUrl& url, const QByteArray& key);

// The Sec-WebSocket-Accept a server must give for `key`: base64 of SHA-1 over key and the
// protocol's GUID.
QByteArray webSocketAcceptFor(const QByteArray& key);

struct WebSocketHandshakeAnswer {
  enum class Outcome { incomplete, accepted, refused };
  Outcome outcome = Outcome::incomplete;
  // Accepted: the length of the answer head; the bytes after it are already frames.
  qsizetype headBytes = 0;
  // Refused: why, for the log.
  QString problem{};
};

// Reads the answer received so far to the request sent with `key`.
WebSocketHandshakeAnswer readWebSocketHandshakeAnswer(const QByteArray& received, const QByteArray& key);

}  // namespace velmora
