#include "app/model/service/http_answer.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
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

QCoro::Task<HttpAnswer> awaitHttpAnswer(QNetworkReply* reply, std::optional<std::chrono::milliseconds> limit,
                                        std::int64_t maxBody) {
  bool timedOut = false;
  bool tooLarge = false;
  QByteArray body;
  QElapsedTimer elapsed;
  elapsed.start();
  // The local timer is the context of every connection below, so none outlives this frame.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
    timedOut = true;
    reply->abort();
  });
  if (limit) deadline.start(*limit);
  const auto overdue = [&] { return limit && elapsed.hasExpired(limit->count()); };
  // Aborted from inside the reply's own signal, at once: a queued abort waits behind every chunk
  // the connection's thread has queued meanwhile, which a fast endless answer keeps growing.
  const auto refuse = [&, reply] {
    if (tooLarge) return;
    tooLarge = true;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &deadline, [&, reply] {
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > maxBody) {
      refuse();
    } else if (known && announced > 0 && body.isEmpty()) {
      body.reserve(static_cast<qsizetype>(announced));
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &deadline, [&, reply] {
    if (tooLarge || timedOut) {
      reply->skip(reply->bytesAvailable());
      return;
    }
    if (body.size() + reply->bytesAvailable() > maxBody) {
      refuse();
      return;
    }
    body += reply->readAll();
    // A body that streams without pause keeps the event loop busy; the limit holds anyway.
    if (overdue()) {
      timedOut = true;
      reply->abort();
    }
  });
  reply->setReadBufferSize(kHttpReadChunk);

  QPointer<QNetworkReply> guard(reply);
  co_await reply;
  deadline.stop();
  // The reply resumes this from inside its finished signal, and after a timeout from inside the
  // deadline's abort(). A caller often drops the client with its network manager (and so this
  // reply) as soon as it has the answer, which must not happen while their own code still runs.
  co_await LaterEventLoopTurn{};
  HttpAnswer answer;
  if (guard.isNull()) {  // the connection went away with the client
    answer.failure = kRequestDropped;
    co_return answer;
  }
  reply->deleteLater();
  if (!tooLarge && !timedOut) {
    const QByteArray rest = reply->readAll();
    if (body.size() + rest.size() > maxBody) {
      tooLarge = true;
    } else {
      body += rest;
    }
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  answer.timedOut = timedOut && !tooLarge;
  if (tooLarge) {
    answer.tooLarge = true;
    answer.failure = "answer larger than " + std::to_string(maxBody) + " bytes";
  } else if (timedOut) {
    answer.failure = "no answer within " + std::to_string(limit ? limit->count() : 0) + " ms";
  } else if (!status.isValid()) {
    answer.failure = reply->errorString().toStdString();
  } else {
    answer.reached = true;
    answer.status = status.toInt();
    answer.body = std::move(body);
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  }
  co_return answer;
}

}  // namespace velmora
