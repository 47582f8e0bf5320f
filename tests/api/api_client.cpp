#include "tests/api/api_client.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <memory>

namespace velmora::testing {
namespace {

// Generous bounds for a loopback answer; a test that reaches one has failed.
constexpr int kAnswerTimeoutMs = 10000;

QByteArray headerValue(const QByteArray& head, const QByteArray& lowerCaseName) {
  for (const QByteArray& line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.first(colon).trimmed().toLower() == lowerCaseName) return line.mid(colon + 1).trimmed();
  }
  return {};
}

}  // namespace

nlohmann::ordered_json ApiAnswer::json() const {
  // With exceptions switched off a body that is not JSON gives a discarded value, so the
  // comparison in the test fails and nothing is thrown.
  return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
}

ApiAnswer ApiClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                          const QList<QPair<QByteArray, QByteArray>>& headers) {
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
  if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  auto* buffer = new QBuffer;
  buffer->setData(body);
  buffer->open(QIODevice::ReadOnly);
  // A custom verb "HEAD" would wait for a body that a HEAD answer never has.
  std::unique_ptr<QNetworkReply> reply(method == "HEAD" ? network_.head(request)
                                                        : network_.sendCustomRequest(request, method, buffer));
  // The reply reads the body from the buffer while sending, so the buffer must live as long as the
  // reply. As its child it is also freed on the early return below.
  buffer->setParent(reply.get());
  if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kAnswerTimeoutMs)) return {};
  ApiAnswer answer;
  // Without an HTTP status, as after a refused connection, the attribute is empty and gives 0.
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.contentType = reply->rawHeader("Content-Type");
  answer.contentLength = reply->rawHeader("Content-Length");
  answer.body = reply->readAll();
  return answer;
}

ApiAnswer ApiClient::sendRaw(const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
  if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, kAnswerTimeoutMs)) return {};
  socket.write(request);
  QByteArray received;
  // The result of the wait is dropped on purpose: after a timeout or an early close, whatever has
  // arrived is still parsed.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        received += socket.readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0) return socket.state() != QAbstractSocket::ConnectedState;
        const qsizetype length = headerValue(received.first(headEnd), "content-length").toLongLong();
        // The 4 stands for the blank line's bytes between head and body: a head of 100 bytes with
        // a length of 15 is complete at 119 bytes.
        return received.size() >= headEnd + 4 + length || socket.state() != QAbstractSocket::ConnectedState;
      },
      kAnswerTimeoutMs));
  ApiAnswer answer = parseAnswer(received);
  // An answer that says so is followed by the server's close.
  if (answer.connection == "close") {
    static_cast<void>(
        QTest::qWaitFor([&] { return socket.state() != QAbstractSocket::ConnectedState; }, kAnswerTimeoutMs));
  }
  answer.closed = socket.state() != QAbstractSocket::ConnectedState;
  return answer;
}

ApiAnswer parseAnswer(const QByteArray& bytes) {
  ApiAnswer answer;
  const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
  if (!bytes.startsWith("HTTP/1.") || headEnd < 0) return answer;
  const QByteArray head = bytes.first(headEnd);
  // In "HTTP/1.1 200 OK" the three digits begin at index 9, directly after the version and one
  // space.
  answer.status = head.mid(9, 3).toInt();
  answer.contentType = headerValue(head, "content-type");
  answer.contentLength = headerValue(head, "content-length");
  answer.connection = headerValue(head, "connection");
  answer.body = bytes.mid(headEnd + 4);
  return answer;
}

}  // namespace velmora::testing
