#include "app/sync/http_answer.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <coroutine>

namespace velmora {
namespace {

// Resumes the coroutine from a fresh turn of the event loop, with nothing of the reply, its
// network manager or the deadline on the stack below it.
struct LaterEventLoopTurn {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
  }
  void await_resume() const noexcept {}
};

}  // namespace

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
  deadline.stop();
  // The reply resumes this from inside its finished signal, and after a timeout from inside the
  // deadline's abort(). A caller often drops the client with its network manager (and so this
  // reply) as soon as it has the answer, which must not happen while their own code still runs.
  co_await LaterEventLoopTurn{};
  HttpAnswer answer;
  if (guard.isNull()) {  // the connection went away with the client
    answer.failure = "request dropped";
    co_return answer;
  }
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
