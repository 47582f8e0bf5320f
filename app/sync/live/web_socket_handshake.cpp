/*
 * Writes the client's HTTP upgrade request and decides whether the server's answer opens the
 * WebSocket connection. Both halves share the key: the request carries it, and the answer must
 * carry the hash that webSocketAcceptFor() derives from the same key. The functions keep no state
 * between calls, so the caller passes everything received so far on each try. An accepted answer
 * also reports its own length, so the frames behind it can be read on.
 */
#include "app/sync/live/web_socket_handshake.h"

#include <QCryptographicHash>
#include <QList>
#include <utility>

namespace velmora {
namespace {

// RFC 6455 §1.3: the fixed string a server appends to the key to prove it read the request.
constexpr char kHandshakeGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

WebSocketHandshakeAnswer handshakeRefusal(QString problem) {
  return {WebSocketHandshakeAnswer::Outcome::refused, 0, std::move(problem)};
}

bool hasHeaderToken(const QByteArray& list, const QByteArray& token) {
  for (const QByteArray& item : list.split(',')) {
    // Whole items are compared, so "keep-alive, Upgrade" contains the token "upgrade", but
    // "upgrade-later" does not.
    if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

QByteArray webSocketOpeningRequest(const QUrl& url, const QByteArray& key) {
  QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
  // An address without a path still needs a request target. A fragment is left out, since just the
  // path and the query are taken from the URL.
  if (target.isEmpty()) target = "/";
  if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
  // The authority without user info; QUrl leaves out a port that was not given.
  const QByteArray host = url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toUtf8();
  return "GET " + target + " HTTP/1.1\r\n" + "Host: " + host + "\r\n" +
         "Upgrade: websocket\r\n"
         "Connection: Upgrade\r\n"
         "Sec-WebSocket-Key: " + key + "\r\n" +
         "Sec-WebSocket-Version: 13\r\n"
         "\r\n";
}

QByteArray webSocketAcceptFor(const QByteArray& key) {
  // The key is hashed as the base64 text that was sent, not as the 16 bytes behind it.
  return QCryptographicHash::hash(key + kHandshakeGuid, QCryptographicHash::Sha1).toBase64();
}

WebSocketHandshakeAnswer readWebSocketHandshakeAnswer(const QByteArray& received, const QByteArray& key) {
  const qsizetype end = received.indexOf("\r\n\r\n");
  const qsizetype headBytes = end < 0 ? -1 : end + 4;
  // The limit holds for a finished head and for one still growing; without the second case, a
  // server that never sends the blank line would fill the caller's buffer.
  if (headBytes < 0 ? received.size() > kMaxWebSocketHandshakeAnswerBytes
                    : headBytes > kMaxWebSocketHandshakeAnswerBytes) {
    return handshakeRefusal(QStringLiteral("the server's handshake answer is longer than %1 bytes")
                                .arg(kMaxWebSocketHandshakeAnswerBytes));
  }
  if (headBytes < 0) return {};

  // Each line keeps its '\r' until trimmed() takes it off. Cutting at end leaves no empty last
  // line, which the loop below would refuse as no header.
  const QList<QByteArray> lines = received.left(end).split('\n');
  const QList<QByteArray> status = lines.front().trimmed().split(' ');
  if (status.size() < 2 || !status[0].startsWith("HTTP/")) {
    return handshakeRefusal("the server did not answer the opening handshake with HTTP");
  }
  if (status[1] != "101") {
    return handshakeRefusal("the server answered the opening handshake with status " +
                            QString::fromLatin1(status[1].left(16)) + " instead of 101");
  }
  QByteArray upgrade;
  QByteArray connection;
  QByteArray accept;
  QByteArray extensions;
  QByteArray protocol;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon <= 0) return handshakeRefusal("the server's handshake answer has a line that is no header");
    const QByteArray name = lines[i].left(colon).trimmed().toLower();
    const QByteArray value = lines[i].mid(colon + 1).trimmed();
    if (name == "upgrade") upgrade = value;
    // Repeated Connection headers count as one list: "keep-alive" and then "Upgrade" become
    // ",keep-alive,Upgrade". The empty first item matches nothing.
    if (name == "connection") connection += ',' + value;
    if (name == "sec-websocket-accept") accept = value;
    if (name == "sec-websocket-extensions") extensions += value;
    if (name == "sec-websocket-protocol") protocol += value;
  }
  if (upgrade.compare("websocket", Qt::CaseInsensitive) != 0) {
    return handshakeRefusal("the server's handshake answer does not upgrade to websocket");
  }
  if (!hasHeaderToken(connection, "upgrade")) {
    return handshakeRefusal("the server's handshake answer lacks \"Connection: Upgrade\"");
  }
  // Compared exactly, unlike the tokens above, because upper and lower case differ in base64.
  if (accept != webSocketAcceptFor(key)) {
    return handshakeRefusal("the server's Sec-WebSocket-Accept does not match the key that was sent");
  }
  // Nothing was offered, so a server that picks an extension or a subprotocol speaks another
  // protocol than this client.
  if (!extensions.isEmpty()) return handshakeRefusal("the server chose an extension that was not offered");
  if (!protocol.isEmpty()) return handshakeRefusal("the server chose a subprotocol that was not offered");
  // headBytes includes the blank line, so removing that many bytes leaves the first frame at the
  // front.
  return {WebSocketHandshakeAnswer::Outcome::accepted, headBytes, {}};
}

}  // namespace velmora
