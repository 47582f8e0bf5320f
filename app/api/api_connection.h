#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/api/api_connection_limits.h"
#include "app/api/api_response.h"
#include "app/api/http_answer.h"
#include "app/api/http_request_reader.h"

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace velmora {

using ApiRequestHandler = std::function<ApiResponse(const ApiRequest&)>;

// One client connection of the local API. Its requests are answered one after the other, in
// the order they came, through the handler. An answer whose body is still to be written
// (ApiResponse::writeBody) is written on a worker thread; the next request waits for it, and
// the handler already took what the answer shows, so it shows every write answered before. The connection stays open for the next request
// unless the client asked to close, and is closed after a pause without requests. Bytes that
// cannot be read as requests get one error answer; then the rest is read past and dropped until
// the client closes, so the answer is not lost to a reset. The object deletes itself once its
// socket is closed.
class ApiConnection : public QObject {
  Q_OBJECT

 public:
  // Takes the socket over as its child.
  ApiConnection(QTcpSocket* socket, ApiRequestHandler handler, const ApiConnectionLimits& limits, QObject* parent);

  // Cuts the connection at once, answered or not.
  void abort();

 private:
  enum class State { reading, writing, closing, draining, closed };

  void pump();
  void answer(const ApiRequest& request);
  void send(const ApiResponse& response, const HttpAnswerForm& form);
  void refuse(const HttpFraming& failure);
  void drain();
  void idleTimedOut();

  QTcpSocket* socket_;
  ApiRequestHandler handler_;
  std::chrono::milliseconds idleTimeout_;
  std::chrono::milliseconds drainPause_;
  HttpRequestReader reader_;
  QTimer idle_;
  State state_ = State::reading;
  qint64 drainedBytes_ = 0;
};

}  // namespace velmora
