#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QPointer>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakes/test_keys.h"

class QTcpSocket;

namespace velmora::testing {

// The update service for tests: a real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, over
// HTTPS when given a certificate. Each path answers with what the test scripted for it (404 for
// the rest): at once, with its head but no body yet, or not at all until the test releases it.
// A package is any body; its length differs from the announced size when the test says so.
// An endless answer sends its head without a length and then its body again and again, one copy
// per event-loop turn, until the client goes: a service that streams without end.
class FakeUpdateService : public QAbstractHttpServer {
  Q_OBJECT

 public:
  enum class Delivery { whole, headOnly, nothing, endless };

  struct Answer {
    int status = 200;
    QByteArray body;
    Delivery delivery = Delivery::whole;
  };

  struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
  };

  static constexpr const char* kVersionPath = "/api/version.php";

  explicit FakeUpdateService(std::optional<TestCertificate> https = std::nullopt);
  ~FakeUpdateService() override;

  // "http://127.0.0.1:<port>" or "https://…", without a trailing slash: the service base address.
  std::string address() const;

  void answer(const std::string& path, Answer answer);
  void answerVersion(int status, QByteArray body, Delivery delivery = Delivery::whole) {
    answer(kVersionPath, {status, std::move(body), delivery});
  }
  // Sends whatever is still owed on held answers.
  void releaseHeld();

  const std::vector<Request>& requests() const { return requests_; }
  // The body bytes that endless answers have written so far.
  qint64 streamedBytes() const { return streamed_; }
  // Runs the event loop until at least `count` requests arrived; false after the time-out.
  bool waitForRequests(std::size_t count, int timeoutMs = 5000) const;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void streamEndlessly(QPointer<QTcpSocket> socket, QByteArray piece);

  struct Held {
    QPointer<QTcpSocket> socket;
    QByteArray owed;
  };

  quint16 port_ = 0;
  bool https_ = false;
  std::map<std::string, Answer> answers_;
  std::vector<Request> requests_;
  std::vector<Held> held_;
  qint64 streamed_ = 0;
};

}  // namespace velmora::testing
