#include "app/api/api_connection.h"

#include <QFutureWatcher>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace velmora {
namespace {

// Read in pieces, so that no more than one piece waits beyond the request being read.
constexpr qint64 kReadPieceBytes = 64 * 1024;
// A client that sends requests but does not read its answers is not read on past this.
constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;
// Threads of their own for writing answers, so a tool that polls cannot take the ones the
// window paints or reads files with.
constexpr int kAnswerWriters = 2;

class AnswerWriters : public QThreadPool {
 public:
  AnswerWriters() { setMaxThreadCount(kAnswerWriters); }
};

QThreadPool& answerWriters() {
  static AnswerWriters pool;
  return pool;
}

}  // namespace

ApiConnection::ApiConnection(QTcpSocket* socket, ApiRequestHandler handler, const ApiConnectionLimits& limits,
                             QObject* parent)
    : QObject(parent),
      socket_(socket),
      handler_(std::move(handler)),
      idleTimeout_(limits.idleTimeout),
      drainPause_(limits.drainPause) {
  socket_->setParent(this);
  // The system's buffer fills up behind a bounded one, so a fast client waits for this one.
  socket_->setReadBufferSize(kReadPieceBytes * 4);
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, &ApiConnection::idleTimedOut);
  connect(socket_, &QTcpSocket::readyRead, this, [this] {
    if (state_ == State::writing) return;  // read on once the answer is out
    if (state_ == State::draining) {
      drain();
      return;
    }
    idle_.start(idleTimeout_);
    pump();
  });
  connect(socket_, &QTcpSocket::bytesWritten, this, &ApiConnection::pump);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    state_ = State::closed;
    idle_.stop();
    deleteLater();
  });
  idle_.start(idleTimeout_);
  pump();
}

void ApiConnection::abort() {
  state_ = State::closed;
  idle_.stop();
  socket_->abort();
  deleteLater();
}

void ApiConnection::pump() {
  while (state_ == State::reading) {
    if (socket_->bytesToWrite() > kMaxUnsentBytes) return;  // bytesWritten comes back here
    if (std::optional<ApiRequest> request = reader_.next()) {
      answer(*request);
      continue;
    }
    if (const std::optional<HttpFraming>& failure = reader_.failure()) {
      refuse(*failure);
      return;
    }
    if (reader_.takeContinueWanted()) socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    if (socket_->bytesAvailable() == 0) return;
    reader_.append(socket_->read(kReadPieceBytes));
  }
}

void ApiConnection::answer(const ApiRequest& request) {
  const HttpAnswerForm form{
      .headOnly = request.method == "HEAD", .keepOpen = keepsConnectionOpen(request), .toHttp10 = request.http10};
  ApiResponse response = handler_(request);
  // The handler may have stopped the server, and with it this connection.
  if (state_ != State::reading) return;
  if (!response.writeBody) {
    send(response, form);
    return;
  }
  // Reading stops until the answer is out; the pause counts from then, not while it is written.
  state_ = State::writing;
  idle_.stop();
  auto* written = new QFutureWatcher<ApiResponse>(this);
  connect(written, &QFutureWatcherBase::finished, this, [this, written, form] {
    written->deleteLater();
    if (state_ != State::writing) return;  // aborted meanwhile
    state_ = State::reading;
    send(written->result(), form);
    pump();
  });
  written->setFuture(QtConcurrent::run(&answerWriters(), withBodyWritten, std::move(response)));
}

void ApiConnection::send(const ApiResponse& response, const HttpAnswerForm& form) {
  socket_->write(httpAnswer(response, form));
  idle_.start(idleTimeout_);
  if (!form.keepOpen) {
    state_ = State::closing;
    socket_->disconnectFromHost();
  }
}

void ApiConnection::refuse(const HttpFraming& failure) {
  socket_->write(httpAnswer(plainTextResponse(failure.status, failure.text.toStdString()), {.keepOpen = false}));
  state_ = State::draining;
  drain();
}

void ApiConnection::drain() {
  drainedBytes_ += socket_->skip(socket_->bytesAvailable());
  // A client that sends on and on is cut once it has sent another body's worth.
  if (drainedBytes_ > kMaxBodyBytes) {
    abort();
    return;
  }
  idle_.start(std::min(idleTimeout_, drainPause_));
}

void ApiConnection::idleTimedOut() {
  if (state_ == State::reading || state_ == State::draining) {
    // What is written still goes out; a client that reads nothing is cut at the next pause.
    state_ = State::closing;
    idle_.start(idleTimeout_);
    socket_->disconnectFromHost();
    return;
  }
  abort();
}

}  // namespace velmora
