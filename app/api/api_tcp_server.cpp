#include "app/api/api_tcp_server.h"

#include "app/api/api_socket.h"

namespace velmora {

void ApiTcpServer::incomingConnection(qintptr socketDescriptor) {
  auto* socket = new ApiSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  addPendingConnection(socket);
}

void ApiTcpServer::abortConnections() {
  for (ApiSocket* socket : findChildren<ApiSocket*>(Qt::FindDirectChildrenOnly)) socket->abort();
}

}  // namespace velmora
