/*
 * Gives each accepted client to an ApiConnection or turns it away with 503; the server's child
 * objects are the only record of open connections, so there is no separate count to keep in step.
 */
#include "app/api/api_tcp_server.h"

#include <QTcpSocket>

#include "app/api/http_answer.h"

namespace velmora {
namespace {

constexpr int kTooManyConnections = 503;

}  // namespace

void ApiTcpServer::incomingConnection(qintptr socketDescriptor) {
  auto* socket = new QTcpSocket;
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  // Connections on their way out still count: their handles are not free yet.
  if (findChildren<ApiConnection*>(Qt::FindDirectChildrenOnly).size() >= limits_.maxConnections) {
    // No ApiConnection owns this socket, so the server does until it disconnects.
    // disconnectFromHost() waits for the written answer to go out before it closes.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(httpAnswer(plainTextResponse(kTooManyConnections, "Too many connections"), {.keepOpen = false}));
    socket->disconnectFromHost();
    return;
  }
  new ApiConnection(socket, handler_, limits_, this);
}

// abort() deletes through deleteLater(), so the pointers in the list stay valid during the loop.
void ApiTcpServer::abortConnections() {
  for (ApiConnection* connection : findChildren<ApiConnection*>(Qt::FindDirectChildrenOnly)) connection->abort();
}

}  // namespace velmora
