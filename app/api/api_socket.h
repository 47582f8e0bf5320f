#pragma once

#include <QTcpSocket>
#include <QtGlobal>

namespace velmora {

// The most a request may send, head and body together, before it is answered.
inline constexpr qint64 kMaxRequestBytes = 8 * 1024 * 1024;

// One connection of the local API. It counts what arrives for the request under way, so that
// a request larger than kMaxRequestBytes is answered 413 before the HTTP layer buffers more
// of it.
class ApiSocket : public QTcpSocket {
  Q_OBJECT

 public:
  explicit ApiSocket(QObject* parent = nullptr);

  // The request was answered: the next one starts counting from zero.
  void requestAnswered() { pendingBytes_ = 0; }

 private:
  void countIncoming();
  // Sends the answer as it stands and drops what the client still sends until it closes, so
  // the answer is not lost to a reset; after one more limit's worth the connection is cut.
  void refuse(const QByteArray& answer);

  qint64 pendingBytes_ = 0;
  qint64 drainedBytes_ = 0;
  bool refused_ = false;
};

}  // namespace velmora
