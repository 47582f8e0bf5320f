#include "tests/api/raw_connection.h"

#include <QTest>

namespace velmora::testing {

RawConnection::RawConnection(quint16 port) {
  socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
  static_cast<void>(socket_.waitForConnected(10000));
}

void RawConnection::write(const QByteArray& bytes) {
  socket_.write(bytes);
  socket_.flush();
}

ApiAnswer RawConnection::readAnswer(bool toHead, int timeoutMs) {
  qsizetype answerEnd = -1;
  static_cast<void>(QTest::qWaitFor(
      [&] {
        received_ += socket_.readAll();
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
          const ApiAnswer head = parseAnswer(received_.first(headEnd + 4));
          // With the blank line found at 100 and a length of 25, the answer ends at 129. For a
          // HEAD it ends at 104, because the announced length has no bytes behind it.
          const qsizetype end = headEnd + 4 + (toHead ? 0 : head.contentLength.toLongLong());
          if (received_.size() >= end) answerEnd = end;
        }
        // A closed connection ends the wait early. The bytes were read just before, so an answer
        // that arrived together with the close is still returned.
        return answerEnd >= 0 || !isOpen();
      },
      timeoutMs));
  if (answerEnd < 0) return {};
  ApiAnswer answer = parseAnswer(received_.first(answerEnd));
  if (toHead) answer.body.clear();
  received_.remove(0, answerEnd);
  return answer;
}

bool RawConnection::waitClosed(int timeoutMs) {
  return QTest::qWaitFor(
      [&] {
        received_ += socket_.readAll();
        return !isOpen();
      },
      timeoutMs);
}

QByteArray RawConnection::unreadAfter(int waitMs) {
  QTest::qWait(waitMs);
  received_ += socket_.readAll();
  return received_;
}

}  // namespace velmora::testing
