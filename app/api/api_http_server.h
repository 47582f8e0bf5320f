#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QString>

#include "app/api/api_router.h"

namespace velmora {

class ApiTcpServer;

// The HTTP side of the local API. Every request passes the browser guard, then the signed-in
// guard, then the router; Qt's own server cannot run anything before its routing, so this
// one does the chain itself. An upgrade to a WebSocket is never made.
class ApiHttpServer : public QAbstractHttpServer {
  Q_OBJECT

 public:
  explicit ApiHttpServer(QObject* parent = nullptr);
  ~ApiHttpServer() override;

  ApiRouter& router() { return router_; }

  // Binds the address and port (0: any free one) and serves on it; false with the reason.
  bool listenOn(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const;
  // Stops listening and cuts every open connection at once.
  void closeNow();

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void answer(const QHttpServerRequest& request, QTcpSocket* socket, const ApiResponse& response);

  ApiRouter router_;
  ApiTcpServer* tcpServer_ = nullptr;
};

}  // namespace velmora
