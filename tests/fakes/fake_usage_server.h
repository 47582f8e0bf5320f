#pragma once

#include <QObject>
#include <QTcpServer>
#include <QByteArray>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTcpSocket;

namespace velmora::testing {

// The usage service for tests: a real HTTP/1.1 server on 127.0.0.1 with an ephemeral port. It
// records every request and answers each with the status set at the time it arrived (200 at
// first), or holds it unanswered until the test releases it (a held request that is never
// released is a service that hangs).
class FakeUsageServer : public QObject {
  Q_OBJECT

 public:
  struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order
    std::string body;

    std::optional<std::string> header(const std::string& lowerCaseName) const;
  };

  FakeUsageServer();
  ~FakeUsageServer() override;

  // "http://127.0.0.1:<port>", without a trailing slash.
  std::string address() const;

  void answerWith(int status);
  // Requests from now on wait unanswered until releaseHeld.
  void holdAnswers();
  // Answers every held request with the status and answers the next ones at once again.
  void releaseHeld(int status);

  const std::vector<Request>& requests() const { return requests_; }
  std::size_t heldCount() const { return held_.size(); }
  // Runs the event loop until at least `count` requests arrived; false after the time-out.
  bool waitForRequests(std::size_t count, int timeoutMs = 5000) const;

 private:
  void readFrom(QTcpSocket* socket);
  static void respond(QTcpSocket* socket, int status);

  QTcpServer server_;
  bool holding_ = false;
  int status_ = 200;
  std::vector<Request> requests_;
  std::vector<QTcpSocket*> held_;
  std::map<QTcpSocket*, QByteArray> pending_;  // bytes of a request not yet complete
};

// An address on 127.0.0.1 where nothing listens: connections to it are refused.
std::string refusingAddress();

}  // namespace velmora::testing
