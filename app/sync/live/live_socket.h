#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdint>

#include "app/sync/live/web_socket_frames.h"

class QTcpSocket;

namespace velmora {

// How long a server may take from the connect to the end of its handshake answer. Without a
// bound, a server that takes the connection and never answers would hold the live connection
// forever, with no reconnect.
inline constexpr std::chrono::milliseconds kLiveOpeningDeadline{10000};

// The WebSocket client of the live connection (RFC 6455, no extensions, no subprotocol) over a
// TCP socket, or a TLS one for wss:// addresses. It is written here rather than taken from the
// toolkit because a client must see every frame to refuse what a server may not send: a
// masked frame, reserved bits, unknown opcodes, broken control frames, text that is not UTF-8
// and messages over the limit all fail the connection with a close frame of the matching code.
//
// Signals: connected once the server accepted the opening handshake; error before a failure
// ends the socket (ConnectionRefusedError for a refused handshake, UnknownSocketError for a
// server that broke the protocol, else the TCP or TLS socket's own error, RemoteHostClosedError
// when the server went without a close frame, SocketTimeoutError for an opening handshake not
// done within its deadline); disconnected once the socket has ended, after a
// failure as after a closing handshake. A closing handshake emits no error.
class LiveSocket : public QObject {
  Q_OBJECT

 public:
  explicit LiveSocket(std::int64_t maxIncomingMessageBytes, std::chrono::milliseconds openingDeadline = kLiveOpeningDeadline,
                      QObject* parent = nullptr);
  ~LiveSocket() override;
  LiveSocket(const LiveSocket&) = delete;
  LiveSocket& operator=(const LiveSocket&) = delete;

  // Connects and sends the opening request. An address that is no ws:// or wss:// one fails
  // inside this call already.
  void open(const QUrl& url);
  QAbstractSocket::SocketState state() const { return state_; }
  QString errorString() const { return errorString_; }
  // One text message in one frame; the UTF-8 bytes written, or -1 unless connected.
  qint64 sendTextMessage(const QString& text);
  // Starts the closing handshake; the socket ends when the server has answered it. Before the
  // opening handshake is over there is nothing to close, and the socket ends at once.
  void close(std::uint16_t code = webSocketClose::normal);

 signals:
  void connected();
  void disconnected();
  void textMessageReceived(const QString& text);
  void binaryMessageReceived(const QByteArray& data);
  void error(QAbstractSocket::SocketError error);

 private:
  void sendOpeningRequest();
  void readIncoming();
  void readHandshakeAnswer();
  void readFrames();
  void handleMessage(WebSocketMessage message);
  void failConnection(std::uint16_t closeCode, const QString& reason);
  void failOpening(QAbstractSocket::SocketError error, const QString& reason);
  void transportFailed(QAbstractSocket::SocketError error);
  void transportGone();
  bool writeFrame(WebSocketOpcode opcode, QByteArrayView payload);
  void sendClose(std::uint16_t code);

  const std::int64_t maxIncomingMessageBytes_;
  QTimer openingDeadline_;
  QTcpSocket* transport_ = nullptr;  // a child, so it goes with this socket
  QAbstractSocket::SocketState state_ = QAbstractSocket::UnconnectedState;
  bool handshakeDone_ = false;
  bool closeSent_ = false;
  QByteArray key_;
  // Bytes received and not read yet: the handshake answer, then frames.
  QByteArray received_;
  WebSocketFrameReader reader_;
  QString errorString_;
};

}  // namespace velmora
