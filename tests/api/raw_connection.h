#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include "tests/api/api_client.h"

namespace velmora::testing {

// One client connection to the local API that writes bytes as they are and reads answers one
// by one, so keep-alive, pipelining and closing can be watched on a single connection.
class RawConnection {
 public:
  explicit RawConnection(quint16 port);

  bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void write(const QByteArray& bytes);
  // The next whole answer (head and Content-Length body, none for the answer to a HEAD);
  // status 0 when none came in time.
  ApiAnswer readAnswer(bool toHead = false, int timeoutMs = 10000);
  // True once the server has closed the connection within the time.
  bool waitClosed(int timeoutMs = 5000);
  // Bytes that came after the answers read so far, waiting this long for more.
  QByteArray unreadAfter(int waitMs);

 private:
  QTcpSocket socket_;
  QByteArray received_;
};

}  // namespace velmora::testing
