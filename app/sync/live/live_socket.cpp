#include "app/sync/live/live_socket.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <array>
#include <openssl/rand.h>
#include <utility>

#include "app/sync/live/web_socket_handshake.h"

namespace velmora {
namespace {

// What the transport may hold unread; a frame is read as it comes, so this only spreads a
// flood over more turns of the event loop.
constexpr qint64 kLiveReadBufferBytes = 256 * 1024;

bool fillSecureRandom(char* bytes, int count) {
  return RAND_bytes(reinterpret_cast<unsigned char*>(bytes), count) == 1;
}

}  // namespace

LiveSocket::LiveSocket(std::int64_t maxIncomingMessageBytes, std::chrono::milliseconds openingDeadline, QObject* parent)
    : QObject(parent), maxIncomingMessageBytes_(maxIncomingMessageBytes), reader_(maxIncomingMessageBytes) {
  openingDeadline_.setSingleShot(true);
  openingDeadline_.setInterval(openingDeadline);
  connect(&openingDeadline_, &QTimer::timeout, this, [this] {
    if (state_ != QAbstractSocket::ConnectingState) return;
    failOpening(QAbstractSocket::SocketTimeoutError,
                QStringLiteral("the server did not finish the opening handshake within %1 ms")
                    .arg(openingDeadline_.interval()));
  });
}

LiveSocket::~LiveSocket() {
  if (!transport_) return;
  if (state_ == QAbstractSocket::ConnectedState) sendClose(webSocketClose::goingAway);
  // The transport reports its own end while it is destroyed; nobody here listens any more.
  transport_->disconnect(this);
  delete transport_;
}

void LiveSocket::open(const QUrl& url) {
  if (state_ != QAbstractSocket::UnconnectedState) return;
  errorString_.clear();
  handshakeDone_ = false;
  closeSent_ = false;
  received_.clear();
  reader_ = WebSocketFrameReader(maxIncomingMessageBytes_);
  if (transport_) {
    transport_->disconnect(this);
    transport_->deleteLater();
    transport_ = nullptr;
  }

  const QString scheme = url.scheme().toLower();
  const bool secure = scheme == "wss";
  if ((!secure && scheme != "ws") || url.host().isEmpty()) {
    errorString_ = "no ws:// or wss:// address: " + url.toString();
    emit error(QAbstractSocket::UnsupportedSocketOperationError);
    return;
  }
  if (secure && !QSslSocket::supportsSsl()) {
    errorString_ = "TLS is not available for the wss:// address";
    emit error(QAbstractSocket::SslInternalError);
    return;
  }
  QByteArray key(16, '\0');
  if (!fillSecureRandom(key.data(), static_cast<int>(key.size()))) {
    // Called from the reconnect timer too, where an exception would end the program.
    errorString_ = "the secure random source gave no bytes for the handshake key";
    emit error(QAbstractSocket::UnknownSocketError);
    return;
  }
  key_ = key.toBase64();
  const QByteArray request = webSocketOpeningRequest(url, key_);
  state_ = QAbstractSocket::ConnectingState;
  openingDeadline_.start();

  QSslSocket* tls = secure ? new QSslSocket(this) : nullptr;
  transport_ = tls ? tls : new QTcpSocket(this);
  transport_->setReadBufferSize(kLiveReadBufferBytes);
  const auto sendRequest = [this, request] { transport_->write(request); };
  if (tls) {
    connect(tls, &QSslSocket::encrypted, this, sendRequest);
  } else {
    connect(transport_, &QTcpSocket::connected, this, sendRequest);
  }
  connect(transport_, &QTcpSocket::readyRead, this, &LiveSocket::readIncoming);
  connect(transport_, &QTcpSocket::errorOccurred, this, &LiveSocket::transportFailed);
  connect(transport_, &QTcpSocket::disconnected, this, &LiveSocket::transportGone);
  if (tls) {
    tls->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)));
  } else {
    transport_->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
  }
}

qint64 LiveSocket::sendTextMessage(const QString& text) {
  if (state_ != QAbstractSocket::ConnectedState) return -1;
  const QByteArray utf8 = text.toUtf8();
  return writeFrame(WebSocketOpcode::text, utf8) ? utf8.size() : -1;
}

void LiveSocket::close(std::uint16_t code) {
  switch (state_) {
    case QAbstractSocket::UnconnectedState:
    case QAbstractSocket::ClosingState:
      return;
    case QAbstractSocket::ConnectedState:
      sendClose(code);
      state_ = QAbstractSocket::ClosingState;
      return;
    default:
      transport_->abort();
      transportGone();
  }
}

void LiveSocket::readIncoming() {
  received_ += transport_->readAll();
  if (handshakeDone_) {
    readFrames();
  } else {
    readHandshakeAnswer();
  }
}

void LiveSocket::readHandshakeAnswer() {
  const WebSocketHandshakeAnswer answer = readWebSocketHandshakeAnswer(received_, key_);
  if (answer.outcome == WebSocketHandshakeAnswer::Outcome::incomplete) return;
  if (answer.outcome == WebSocketHandshakeAnswer::Outcome::refused) {
    failOpening(QAbstractSocket::ConnectionRefusedError, answer.problem);
    return;
  }
  received_.remove(0, answer.headBytes);
  openingDeadline_.stop();
  handshakeDone_ = true;
  state_ = QAbstractSocket::ConnectedState;
  const QPointer<LiveSocket> alive(this);
  emit connected();
  // Frames that came with the answer are read now; a listener may have closed the socket.
  if (alive) readFrames();
}

void LiveSocket::readFrames() {
  const QPointer<LiveSocket> alive(this);
  // Each message leaves the buffer before it is handed on, so a listener that runs the event
  // loop (and so this function again) never sees it twice.
  while (alive && state_ != QAbstractSocket::UnconnectedState) {
    std::optional<WebSocketMessage> message = reader_.next(received_);
    if (!message) {
      if (const std::optional<WebSocketFault>& fault = reader_.fault()) failConnection(fault->closeCode, fault->reason);
      return;
    }
    handleMessage(std::move(*message));
  }
}

void LiveSocket::handleMessage(WebSocketMessage message) {
  // After a close frame went out, the connection only waits for the server's close.
  const bool open = state_ == QAbstractSocket::ConnectedState;
  switch (message.opcode) {
    case WebSocketOpcode::text:
      if (open) emit textMessageReceived(QString::fromUtf8(message.payload));
      return;
    case WebSocketOpcode::binary:
      if (open) emit binaryMessageReceived(message.payload);
      return;
    case WebSocketOpcode::ping:
      if (open) writeFrame(WebSocketOpcode::pong, message.payload);
      return;
    case WebSocketOpcode::close:
      if (!closeSent_) {
        // The answer repeats the server's code (RFC 6455 §5.5.1), without its reason.
        closeSent_ = true;
        writeFrame(WebSocketOpcode::close, message.payload.left(2));
        state_ = QAbstractSocket::ClosingState;
      }
      transport_->disconnectFromHost();
      return;
    case WebSocketOpcode::pong:
    case WebSocketOpcode::continuation:
      return;
  }
}

void LiveSocket::failConnection(std::uint16_t closeCode, const QString& reason) {
  if (state_ != QAbstractSocket::ConnectedState) {
    // Already closing: a broken answer to the close ends the wait for it.
    transport_->disconnectFromHost();
    return;
  }
  errorString_ = reason;
  sendClose(closeCode);
  state_ = QAbstractSocket::ClosingState;
  const QPointer<LiveSocket> alive(this);
  // The error comes before the disconnect, which may follow within disconnectFromHost.
  emit error(QAbstractSocket::UnknownSocketError);
  if (alive) transport_->disconnectFromHost();
}

void LiveSocket::failOpening(QAbstractSocket::SocketError socketError, const QString& reason) {
  errorString_ = reason;
  const QPointer<LiveSocket> alive(this);
  emit error(socketError);
  if (!alive) return;
  transport_->abort();
  transportGone();
}

void LiveSocket::transportFailed(QAbstractSocket::SocketError socketError) {
  // The transport ending after a close frame is the end of a closing handshake, no failure.
  if (state_ == QAbstractSocket::ClosingState || state_ == QAbstractSocket::UnconnectedState) return;
  errorString_ = transport_->errorString();
  const QPointer<LiveSocket> alive(this);
  emit error(socketError);
  if (alive && transport_->state() == QAbstractSocket::UnconnectedState) transportGone();
}

void LiveSocket::transportGone() {
  openingDeadline_.stop();
  if (state_ == QAbstractSocket::UnconnectedState) return;
  state_ = QAbstractSocket::UnconnectedState;
  emit disconnected();
}

bool LiveSocket::writeFrame(WebSocketOpcode opcode, QByteArrayView payload) {
  // Every frame gets a mask of its own, so a client's payload never steers the bytes on the wire.
  std::array<char, 4> mask{};
  if (!fillSecureRandom(mask.data(), static_cast<int>(mask.size()))) return false;
  const QByteArray frame = clientWebSocketFrame(opcode, payload, mask);
  return transport_->write(frame) == frame.size();
}

void LiveSocket::sendClose(std::uint16_t code) {
  closeSent_ = true;
  writeFrame(WebSocketOpcode::close, webSocketClosePayload(code));
  // Handed to the system at once: the socket is often deleted right after its close.
  transport_->flush();
}

}  // namespace velmora
