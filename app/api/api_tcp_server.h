#pragma once

#include <QHash>
#include <QTcpServer>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace velmora {

// The most a request may send, head and body together, before it is answered.
inline constexpr qint64 kMaxRequestBytes = 8 * 1024 * 1024;

// The listening side of the local API. It counts what each connection sends for the request
// under way, so that a request larger than kMaxRequestBytes is answered 413 and the
// connection dropped before the HTTP layer buffers more of it; other connections go on.
class ApiTcpServer : public QTcpServer {
  Q_OBJECT

 public:
  explicit ApiTcpServer(QObject* parent = nullptr) : QTcpServer(parent) {}

  // The connection's request was answered: its next request starts counting from zero.
  void requestAnswered(QTcpSocket* socket);

  // Cuts every open connection at once.
  void abortConnections();

 protected:
  void incomingConnection(qintptr socketDescriptor) override;

 private:
  void countIncoming(QTcpSocket* socket);
  void refuseOversized(QTcpSocket* socket);

  QHash<QTcpSocket*, qint64> pendingBytes_;
};

}  // namespace velmora
