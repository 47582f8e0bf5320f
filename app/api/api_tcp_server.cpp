#include "app/api/api_tcp_server.h"

#include <QTcpSocket>
#include <memory>

namespace velmora {
namespace {

// Sent as it stands: the HTTP layer never sees this request.
constexpr char kPayloadTooLarge[] =
    "HTTP/1.1 413 Payload Too Large\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Length: 17\r\n"
    "Connection: close\r\n"
    "\r\n"
    "Payload Too Large";

}  // namespace

void ApiTcpServer::incomingConnection(qintptr socketDescriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  pendingBytes_.insert(socket, 0);
  // Connected before the HTTP layer's own slot, so it sees each chunk before it is parsed.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { countIncoming(socket); });
  connect(socket, &QObject::destroyed, this, [this, socket] { pendingBytes_.remove(socket); });
  addPendingConnection(socket);
}

void ApiTcpServer::requestAnswered(QTcpSocket* socket) {
  const auto found = pendingBytes_.find(socket);
  if (found != pendingBytes_.end()) found.value() = 0;
}

void ApiTcpServer::abortConnections() {
  for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) socket->abort();
}

void ApiTcpServer::countIncoming(QTcpSocket* socket) {
  const auto found = pendingBytes_.find(socket);
  if (found == pendingBytes_.end()) return;
  // The HTTP layer reads everything on each signal, so what is available now is new.
  found.value() += socket->bytesAvailable();
  if (found.value() > kMaxRequestBytes) refuseOversized(socket);
}

void ApiTcpServer::refuseOversized(QTcpSocket* socket) {
  pendingBytes_.remove(socket);
  // The HTTP layer's slot comes after this one in the same signal; once disconnected it is
  // not called, and the buffered part of the request is dropped.
  disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
  if (socket->isTransactionStarted()) socket->commitTransaction();
  socket->skip(socket->bytesAvailable());
  socket->write(kPayloadTooLarge, sizeof kPayloadTooLarge - 1);
  // The client may still be sending; what comes is read and dropped until it closes, so the
  // answer is not lost to a reset. One more limit's worth, then the connection is cut.
  auto drained = std::make_shared<qint64>(0);
  connect(socket, &QTcpSocket::readyRead, socket, [socket, drained] {
    *drained += socket->skip(socket->bytesAvailable());
    if (*drained > kMaxRequestBytes) socket->abort();
  });
}

}  // namespace velmora
