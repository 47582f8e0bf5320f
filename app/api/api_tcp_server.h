#pragma once

#include <QTcpServer>

#include "app/api/api_connection.h"

namespace velmora {

// The listening side of the local API: every accepted client becomes an ApiConnection. A
// client beyond the bound gets 503 and is closed at once, so no local process can use up the
// program's file handles.
class ApiTcpServer : public QTcpServer {
  Q_OBJECT

 public:
  ApiTcpServer(ApiRequestHandler handler, ApiConnectionLimits limits, QObject* parent = nullptr)
      : QTcpServer(parent), handler_(std::move(handler)), limits_(limits) {}

  // Cuts every open connection at once.
  void abortConnections();

 protected:
  void incomingConnection(qintptr socketDescriptor) override;

 private:
  ApiRequestHandler handler_;
  ApiConnectionLimits limits_;
};

}  // namespace velmora
