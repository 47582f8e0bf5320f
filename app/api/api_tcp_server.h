#pragma once

#include <QTcpServer>

namespace velmora {

// The listening side of the local API: every connection is an ApiSocket.
class ApiTcpServer : public QTcpServer {
  Q_OBJECT

 public:
  explicit ApiTcpServer(QObject* parent = nullptr) : QTcpServer(parent) {}

  // Cuts every open connection at once.
  void abortConnections();

 protected:
  void incomingConnection(qintptr socketDescriptor) override;
};

}  // namespace velmora
