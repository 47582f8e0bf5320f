#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QPointer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/fake_remote_space.h"

class QTcpSocket;

namespace velmora::testing {

// The service for tests: a real HTTP/1.1 server on 127.0.0.1 with an ephemeral port. Each route
// (method and path) answers with what the test scripted for it; a request without a route gets
// 404 {"error":"Not found"}. Every request is recorded with its headers.
//
// The sync server lives under "/sync", so a test's service base address is address() and the
// sync address is syncAddress(). Other services of the same base (the code service under "/api")
// add their routes the same way.
//
//   FakeSyncServer server;
//   server.on("GET", "/sync/health").status = 200;
//   server.on("POST", "/sync/auth/login") = {.status = 401, .body = R"({"error":"x"})"};
//   server.on("GET", "/sync/spaces").held = true;   // answered by releaseHeld()
//
// Without a script, four routes act like the real services: POST /sync/auth/login and
// /sync/auth/register over the accounts the fake keeps (addServerAccount), and the code service's
// POST /api/signup.php and /api/verify.php, which "mail" a six-digit code per e-mail (mailedCode)
// and count the tries left; POST /sync/feedback takes any feedback. The tokens the fake issues
// (or addSession names) open DELETE /sync/auth/me, which deletes the token's account when the
// body's password is its password, POST /sync/auth/password, which sets the token's account's
// password to "newPassword" when "password" is its password, and POST /sync/me/avatar, which
// answers the SHA-256 of the picture.
// POST /sync/spaces/join with such a token answers the space whose info holds the code as its
// "inviteCode", made as "team-<code>" named "Team <code>" when there is none, with the
// token's account added to its members.
// A script for one of these paths replaces its behaviour.
//
// Spaces: GET /sync/spaces lists the spaces of space(), and GET /sync/spaces/<id>/pull,
// POST .../push and GET .../watch answer from their records with change batches. A watch with
// nothing new is held until a change comes or watchHold ends, then answered with an empty batch.
// Per route ("spaces", "pull", "push", "watch") spaceFaults can drop the connection unanswered,
// delay, answer 500 or hold requests until releaseHeldSpaceRequests, in either order.
//
// Live: WebSocket upgrades of "/sync/live" go to live(); refuseLive turns them away before the
// handshake, as a server that does not take them.
class FakeSyncServer : public QAbstractHttpServer {
  Q_OBJECT

 public:
  struct Route {
    int status = 200;
    std::string body{};  // empty: no body at all
    std::string contentType = "application/json";
    std::chrono::milliseconds delay{0};
    bool held = false;  // wait unanswered until releaseHeld()
  };

  struct Request {
    std::string method{};
    std::string path{};  // without the query
    std::string rawPath{};  // as sent, percent-encoded
    std::string query{};  // "" when none
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    std::optional<std::string> header(const std::string& lowerCaseName) const;
  };

  // Answers GET /sync/health with 200 from the start, as a running server does. Port 0 takes an
  // ephemeral one; the stand-alone fake service listens on the port it is given.
  explicit FakeSyncServer(quint16 port = 0);
  ~FakeSyncServer() override;

  // "http://127.0.0.1:<port>", the service base address.
  std::string address() const;
  std::string syncAddress() const { return address() + "/sync"; }

  // The route's script, made with the defaults (200, empty body) at its first use.
  Route& on(const std::string& method, const std::string& path);

  // An account the server knows: login with this e-mail (any case) and password succeeds,
  // registration of the e-mail under another password is refused.
  void addServerAccount(const std::string& email, const std::string& password, const std::string& name);
  bool hasServerAccount(const std::string& email) const;
  // A session of the account with that e-mail, as a login would have issued it.
  void addSession(const std::string& token, const std::string& email);
  // The code last "mailed" to the e-mail by /api/signup.php, if any.
  std::optional<std::string> mailedCode(const std::string& email) const;
  // Told of each code as it is "mailed" (the stand-alone fake service prints it).
  std::function<void(const std::string& email, const std::string& code)> codeMailed{};
  // When set, every mailed code is this one instead of a random one, so a scripted run of the
  // real program can type it.
  std::optional<std::string> fixedCode{};
  // Wrong codes accepted before a code is used up.
  static constexpr int kCodeTries = 3;

  // The space with that remote id, made empty at its first use.
  FakeRemoteSpace& space(const std::string& remoteId);
  struct SpaceRouteFaults {
    bool drop = false;  // close the connection without an answer
    std::chrono::milliseconds delay{0};
    int status = 0;     // answer this status with {"error": "Server error"} instead
    bool held = false;  // wait for releaseHeldSpaceRequests
  };
  SpaceRouteFaults& spaceFaults(const std::string& route);
  // Whether a push's answer holds the pushed records too.
  bool echoPushes = false;
  std::chrono::milliseconds watchHold{20'000};
  std::size_t heldSpaceRequestCount() const { return heldSpaceRequests_.size(); }
  // Answers the held space requests from the spaces as they stand now, oldest or newest first.
  void releaseHeldSpaceRequests(bool newestFirst = false);

  const std::vector<Request>& requests() const { return requests_; }
  // The recorded requests to one path, in order.
  std::vector<Request> requestsTo(const std::string& path) const;
  std::size_t heldCount() const { return held_.size(); }
  // Answers every held request with its route's script as it stands now.
  void releaseHeld();
  // Runs the event loop until at least `count` requests arrived; false after the time-out.
  bool waitForRequests(std::size_t count, int timeoutMs = 5000) const;

  FakeLiveServer& live() { return live_; }
  void refuseLive(bool refuse);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  struct Held {
    QPointer<QTcpSocket> socket;
    std::string method{};
    std::string path;
  };

  struct ServerAccount {
    std::string password;
    std::string name;
  };
  struct MailedCode {
    std::string code;
    int triesLeft = kCodeTries;
  };

  struct SpaceRequest {
    QPointer<QTcpSocket> socket;
    std::string route;
    std::string remoteId;
    Request request;
  };
  struct WaitingWatch {
    int number;
    QPointer<QTcpSocket> socket;
    std::string remoteId;
    std::int64_t since;
  };

  // Takes the request when it is one of the space routes.
  bool takeSpaceRequest(const Request& request, QTcpSocket* socket);
  void answerSpaceRequest(const SpaceRequest& request);
  void answerWaitingWatches(const std::string& remoteId);

  Route scriptFor(const std::string& method, const std::string& path) const;
  // The behaviour of the four built-in routes; none for any other path.
  std::optional<Route> builtInAnswer(const Request& request);
  Route login(const std::string& body);
  Route registration(const std::string& body);
  Route mailCode(const std::string& body);
  Route verifyCode(const std::string& body);
  Route deleteOwnAccount(const Request& request);
  Route changeOwnPassword(const Request& request);
  Route storeOwnAvatar(const Request& request);
  Route joinSpace(const Request& request);
  std::string issueToken(const std::string& email);
  // The e-mail of the account whose token the request carries, while that account exists.
  std::optional<std::string> sessionOwner(const Request& request) const;
  static void respond(QTcpSocket* socket, const Route& route);

  quint16 port_ = 0;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  std::vector<Request> requests_{};
  std::vector<Held> held_{};
  std::map<std::string, ServerAccount> accounts_{};  // by lower-cased e-mail
  std::map<std::string, MailedCode> codes_{};        // by lower-cased e-mail
  std::map<std::string, std::string> tokenOwners_{};  // lower-cased e-mail by token
  int tokensIssued_ = 0;
  std::map<std::string, std::unique_ptr<FakeRemoteSpace>> spaces_{};
  std::vector<std::string> spaceOrder_{};
  std::map<std::string, SpaceRouteFaults> spaceFaults_{};
  std::vector<SpaceRequest> heldSpaceRequests_{};
  std::vector<WaitingWatch> waitingWatches_{};
  int watchesHeld_ = 0;
  FakeLiveServer live_;
  QMetaObject::Connection liveUpgrades_;
};

}  // namespace velmora::testing
