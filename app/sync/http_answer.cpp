#include "app/sync/http_answer.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace velmora {

QCoro::Task<HttpAnswer> awaitHttpAnswer(QNetworkReply* reply, std::chrono::milliseconds limit) {
  bool timedOut = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
    timedOut = true;
    reply->abort();
  });
  deadline.start(limit);

  QPointer<QNetworkReply> guard(reply);
  co_await reply;
  HttpAnswer answer;
  if (guard.isNull()) {  // the connection went away with the client
    answer.failure = "request dropped";
    co_return answer;
  }
  deadline.stop();
  reply->deleteLater();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut) {
    answer.failure = "no answer within " + std::to_string(limit.count()) + " ms";
  } else if (!status.isValid()) {
    answer.failure = reply->errorString().toStdString();
  } else {
    answer.reached = true;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  }
  co_return answer;
}


}  // namespace velmora
