#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include "app/api/api_router.h"
#include "app/api/api_tcp_server.h"

namespace velmora {

// The HTTP side of the local API. Every request passes the browser guard, then the signed-in
// guard, then the router. An upgrade to another protocol is never made: such a request gets
// its one answer like any other.
class ApiHttpServer : public QObject {
  Q_OBJECT

 public:
  explicit ApiHttpServer(ApiConnectionLimits limits = {}, QObject* parent = nullptr);
  ~ApiHttpServer() override;

  ApiRouter& router() { return router_; }

  // Binds the address and port (0: any free one) and serves on it; false with the reason.
  bool listenOn(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const;
  // Stops listening and cuts every open connection at once.
  void closeNow();

 private:
  ApiResponse handle(const ApiRequest& request) const;

  ApiRouter router_;
  ApiConnectionLimits limits_;
  ApiTcpServer* tcpServer_ = nullptr;
};

}  // namespace velmora
