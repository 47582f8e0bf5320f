/*
 * Serves scripted answers by path and records each request before looking its answer up.
 * handleRequest writes the answer at once, queues the unsent bytes for releaseHeld, or starts a
 * stream that re-arms itself through the event loop. A path without a script returns false and
 * ends in missingHandler's 404. Everything runs on the event loop, so a test has to keep it
 * turning, for instance with waitForRequests.
 */
#include "tests/fakes/fake_update_service.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace velmora::testing {

namespace {

QByteArray head(int status, qsizetype contentLength) {
  return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
         "Content-Type: application/json\r\n"
         "Content-Length: " + QByteArray::number(contentLength) + "\r\n\r\n";
}

}  // namespace

FakeUpdateService::FakeUpdateService(std::optional<TestCertificate> https) : https_(https.has_value()) {
  // Before listening: the server then accepts TLS connections only.
  if (https) sslSetup(https->certificate, https->privateKey);
  // Port 0 lets the system choose a free port; listen returns the chosen one, or 0 on failure.
  port_ = listen(QHostAddress::LocalHost, 0);
  if (port_ == 0) throw std::runtime_error("The fake update service cannot listen");
}

FakeUpdateService::~FakeUpdateService() = default;

std::string FakeUpdateService::address() const {
  return (https_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void FakeUpdateService::answer(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }

// Sends the bytes fixed when the request came, so a script changed since has no effect on them.
// Clients that have gone are skipped.
void FakeUpdateService::releaseHeld() {
  std::vector<Held> held;
  held.swap(held_);
  for (Held& entry : held) {
    if (!entry.socket.isNull()) entry.socket->write(entry.owed);
  }
}

bool FakeUpdateService::waitForRequests(std::size_t count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return requests_.size() >= count; }, timeoutMs);
}

bool FakeUpdateService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  Request seen;
  seen.method = request.method() == QHttpServerRequest::Method::Get ? "GET" : "OTHER";
  // The path excludes the query, so "/api/version.php?x=1" finds the script for
  // "/api/version.php". The method plays no part in the choice.
  seen.path = request.url().path().toStdString();
  for (const auto& [name, value] : request.headers()) {
    seen.headers.emplace_back(name.toLower().toStdString(), value.toStdString());
  }
  requests_.push_back(seen);

  const auto found = answers_.find(seen.path);
  if (found == answers_.end()) return false;
  const Answer& answer = found->second;
  const QByteArray whole = head(answer.status, answer.body.size()) + answer.body;
  switch (answer.delivery) {
    case Delivery::whole:
      socket->write(whole);
      break;
    case Delivery::headOnly:
      // The head announces the full body length, so the client keeps waiting for the bytes queued
      // below.
      socket->write(head(answer.status, answer.body.size()));
      held_.push_back({socket, answer.body});
      break;
    case Delivery::nothing:
      held_.push_back({socket, whole});
      break;
    case Delivery::endless:
      // Without a length, only closing the connection ends the body.
      socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                    " Status\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
      streamEndlessly(socket, answer.body);
      break;
  }
  return true;
}

void FakeUpdateService::streamEndlessly(QPointer<QTcpSocket> socket, QByteArray piece) {
  // This ends the chain of timers; an empty piece would otherwise keep it turning without sending
  // anything.
  if (socket.isNull() || socket->state() != QAbstractSocket::ConnectedState || piece.isEmpty()) return;
  // Written only while little is waiting in the socket, so the fake itself stays small.
  if (socket->bytesToWrite() < 4 * piece.size()) {
    socket->write(piece);
    streamed_ += piece.size();
  }
  // Re-armed even when nothing was written, to look again once the socket has drained; the zero
  // timer lets other events run in between.
  QTimer::singleShot(0, this, [this, socket, piece] { streamEndlessly(socket, piece); });
}

void FakeUpdateService::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
  socket->write(head(404, 0));
}

}  // namespace velmora::testing
