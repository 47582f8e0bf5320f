#include "app/api/api_socket.h"

namespace velmora {
namespace {

QByteArray plainAnswer(const QByteArray& statusLine, const QByteArray& text) {
  return "HTTP/1.1 " + statusLine + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
}

}  // namespace

ApiSocket::ApiSocket(QObject* parent) : QTcpSocket(parent) {
  // Made before the HTTP layer connects its own slot, so this one sees each chunk first.
  connect(this, &QTcpSocket::readyRead, this, &ApiSocket::countIncoming);
}

void ApiSocket::countIncoming() {
  if (refused_) {
    drainedBytes_ += skip(bytesAvailable());
    if (drainedBytes_ > kMaxRequestBytes) abort();
    return;
  }
  // The HTTP layer reads everything on each signal, so what is available now is new.
  pendingBytes_ += bytesAvailable();
  if (pendingBytes_ > kMaxRequestBytes) refuse(plainAnswer("413 Payload Too Large", "Payload Too Large"));
}

void ApiSocket::refuse(const QByteArray& answer) {
  refused_ = true;
  // Whatever the HTTP layer still holds of the request is dropped with its slots.
  disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
  if (isTransactionStarted()) commitTransaction();
  skip(bytesAvailable());
  write(answer);
  connect(this, &QTcpSocket::readyRead, this, &ApiSocket::countIncoming);
  connect(this, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

}  // namespace velmora
