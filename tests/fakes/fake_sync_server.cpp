/*
 * Serves the sync and sign-up HTTP interface on the local machine for tests, records what clients
 * ask and hands WebSocket connections to live_. handleRequest looks for an answer in a fixed
 * order: a route the test scripted, then the space requests, then the built-in account and code
 * answers, and at last a 404. The answer is written at once, after a delay, or when releaseHeld is
 * called. The built-in answers share accounts_, tokenOwners_ and codes_, which go by the
 * lower-cased email, so each entry point has to lower-case it first.
 */
#include "tests/fakes/fake_sync_server.h"

#include <QCryptographicHash>

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace velmora::testing {

namespace {

// The names are half of the key in routes_, so a script has to give the method in capitals to
// match.
std::string methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
  }
}

using Json = nlohmann::ordered_json;

std::string lowerCased(std::string text) {
  // The unsigned char matters: std::tolower is undefined for the negative values a plain char may
  // have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A missing key and a value of another type both give an empty string, so callers test for empty
// only.
std::string textOf(const Json& body, const char* key) {
  const auto value = body.find(key);
  return value != body.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// Anything but a JSON object becomes an empty one. A malformed body therefore takes the same path
// as a body with its fields missing.
Json parsedBody(const std::string& body) {
  Json parsed = Json::parse(body, nullptr, false);
  return parsed.is_object() ? parsed : Json::object();
}

FakeSyncServer::Route jsonAnswer(int status, const Json& body) { return {.status = status, .body = body.dump()}; }

}  // namespace

// Compares exactly, which works because handleRequest stores header names in lower case. The first
// of several equal headers wins.
std::optional<std::string> FakeSyncServer::Request::header(const std::string& lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return std::nullopt;
}

FakeSyncServer::FakeSyncServer(quint16 port) {
  port_ = listen(QHostAddress::LocalHost, port);
  // listen gives back the port in use, which is how port 0, any free one, becomes a real number
  // for address().
  if (port_ == 0) throw std::runtime_error("The fake sync server cannot listen");
  on("GET", "/sync/health");
  refuseLive(false);
}

void FakeSyncServer::refuseLive(bool refuse) {
  // The HTTP server upgrades only while someone listens to its new-connection signal.
  disconnect(liveUpgrades_);
  if (refuse) return;
  liveUpgrades_ = connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
    while (hasPendingWebSocketConnections()) live_.take(nextPendingWebSocketConnection());
  });
}

FakeSyncServer::~FakeSyncServer() = default;

std::string FakeSyncServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Merely calling this registers a route with default values, and from then on it takes precedence
// over a built-in answer for the same method and path.
FakeSyncServer::Route& FakeSyncServer::on(const std::string& method, const std::string& path) {
  return routes_[{method, path}];
}

std::vector<FakeSyncServer::Request> FakeSyncServer::requestsTo(const std::string& path) const {
  std::vector<Request> found;
  for (const Request& request : requests_) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}

void FakeSyncServer::releaseHeld() {
  std::vector<Held> held;
  // The list is emptied before anything is answered, so a request held from now on waits for the
  // next call.
  held.swap(held_);
  for (const Held& waiting : held) {
    // The script is looked up again here, so a test can decide on the answer after the request has
    // arrived. The route's delay is not applied.
    Route route = scriptFor(waiting.method, waiting.path);
    route.held = false;
    if (waiting.socket) respond(waiting.socket, route);
  }
}

bool FakeSyncServer::waitForRequests(std::size_t count, int timeoutMs) const {
  // Runs the event loop while it waits, which lets a server in the same thread take the requests.
  // The count is the total since the start, not since this call.
  return QTest::qWaitFor([&] { return requests_.size() >= count; }, timeoutMs);
}

bool FakeSyncServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // A WebSocket upgrade is taken without an answer: the HTTP server then hands the connection to
  // live() (or turns it away while refuseLive holds).
  for (const auto& [name, value] : request.headers()) {
    // Returns before recording, so upgrades do not show up among the requests or in
    // waitForRequests.
    if (name.compare("upgrade", Qt::CaseInsensitive) == 0 && value.compare("websocket", Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  Request recorded;
  recorded.method = methodName(request.method());
  // path is decoded and is what routes match; rawPath keeps the percent encoding for tests that
  // check it.
  recorded.path = request.url().path().toStdString();
  recorded.rawPath = request.url().path(QUrl::FullyEncoded).toStdString();
  recorded.query = request.url().query().toStdString();
  for (const auto& [name, value] : request.headers()) {
    recorded.headers.emplace_back(name.toLower().toStdString(), value.toStdString());
  }
  recorded.body = request.body().toStdString();
  // Recorded before any answer, so a test can wait for a request that is being held.
  requests_.push_back(recorded);

  const bool scripted = routes_.count({recorded.method, recorded.path}) > 0;
  if (!scripted && takeSpaceRequest(recorded, socket)) return true;
  const std::optional<Route> builtIn = scripted ? std::nullopt : builtInAnswer(recorded);
  const Route route = builtIn ? *builtIn : scriptFor(recorded.method, recorded.path);
  if (route.held) {
    held_.push_back({QPointer<QTcpSocket>(socket), recorded.method, recorded.path});
  } else if (route.delay.count() > 0) {
    // The server is the timer's context, so nothing fires once it is destroyed. The route is a
    // copy, and later changes to the script do not affect this answer.
    QTimer::singleShot(route.delay, this, [socket = QPointer<QTcpSocket>(socket), route] {
      if (socket) respond(socket, route);
    });
  } else {
    respond(socket, route);
  }
  return true;
}

void FakeSyncServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
  respond(socket, {.status = 404, .body = R"({"error":"Not found"})"});
}

// Returns a copy, so releaseHeld can alter it without touching the script.
FakeSyncServer::Route FakeSyncServer::scriptFor(const std::string& method, const std::string& path) const {
  const auto found = routes_.find({method, path});
  if (found != routes_.end()) return found->second;
  return {.status = 404, .body = R"({"error":"Not found"})"};
}

void FakeSyncServer::addServerAccount(const std::string& email, const std::string& password,
                                      const std::string& name) {
  accounts_[lowerCased(email)] = {password, name};
}

bool FakeSyncServer::hasServerAccount(const std::string& email) const {
  return accounts_.count(lowerCased(email)) > 0;
}

// Gives nothing once the code has been used, because verifyCode removes it.
std::optional<std::string> FakeSyncServer::mailedCode(const std::string& email) const {
  const auto found = codes_.find(lowerCased(email));
  if (found == codes_.end()) return std::nullopt;
  return found->second.code;
}

// Account requests that need a session get the whole request, since the token is in a header; the
// others need only the body. No value means no built-in answer, and the caller falls back to
// scriptFor.
std::optional<FakeSyncServer::Route> FakeSyncServer::builtInAnswer(const Request& request) {
  if (request.method == "DELETE" && request.path == "/sync/auth/me") return deleteOwnAccount(request);
  if (request.method != "POST") return std::nullopt;
  if (request.path == "/sync/me/avatar") return storeOwnAvatar(request);
  if (request.path == "/sync/spaces/join") return joinSpace(request);
  if (request.path == "/sync/auth/login") return login(request.body);
  if (request.path == "/sync/auth/register") return registration(request.body);
  if (request.path == "/sync/auth/password") return changeOwnPassword(request);
  if (request.path == "/api/signup.php") return mailCode(request.body);
  if (request.path == "/api/verify.php") return verifyCode(request.body);
  if (request.path == "/sync/feedback") return Route{.body = R"({"ok":true})"};
  return std::nullopt;
}

FakeSyncServer::Route FakeSyncServer::login(const std::string& body) {
  const Json request = parsedBody(body);
  const std::string email = lowerCased(textOf(request, "email"));
  const auto found = accounts_.find(email);
  // An unknown email and a wrong password get the same answer.
  if (found == accounts_.end() || found->second.password != textOf(request, "password")) {
    return jsonAnswer(401, {{"error", "Wrong email or password"}});
  }
  return jsonAnswer(200, {{"token", issueToken(email)}, {"user", {{"name", found->second.name}, {"email", email}}}});
}

FakeSyncServer::Route FakeSyncServer::registration(const std::string& body) {
  const Json request = parsedBody(body);
  const std::string email = lowerCased(textOf(request, "email"));
  const std::string password = textOf(request, "password");
  if (email.empty() || password.empty()) return jsonAnswer(400, {{"error", "Email and password are required"}});
  const auto found = accounts_.find(email);
  // Registering again with the right password is not an error: it opens a new session and keeps
  // the name already stored. Only a different password gives 409.
  if (found != accounts_.end() && found->second.password != password) {
    return jsonAnswer(409, {{"error", "Email is already registered"}});
  }
  if (found == accounts_.end()) accounts_[email] = {password, textOf(request, "name")};
  return jsonAnswer(200, {{"token", issueToken(email)}, {"user", {{"name", accounts_[email].name}, {"email", email}}}});
}

std::string FakeSyncServer::issueToken(const std::string& email) {
  ++tokensIssued_;
  std::string token = "token-" + std::to_string(tokensIssued_);
  tokenOwners_[token] = email;
  return token;
}

// The token works only while an account with this email exists, so a test has to add that too.
// Tokens of the form "token-1" can be overwritten by issueToken.
void FakeSyncServer::addSession(const std::string& token, const std::string& email) {
  tokenOwners_[token] = lowerCased(email);
}

std::optional<std::string> FakeSyncServer::sessionOwner(const Request& request) const {
  const std::optional<std::string> authorization = request.header("authorization");
  const std::string prefix = "Bearer ";
  // rfind from position 0 matches at the start only, and the prefix is case-sensitive.
  if (!authorization || authorization->rfind(prefix, 0) != 0) return std::nullopt;
  const auto found = tokenOwners_.find(authorization->substr(prefix.size()));
  // Deleting an account leaves its tokens in the map; this check is what ends them. It also lets
  // callers use accounts_.at on the result without a further test.
  if (found == tokenOwners_.end() || accounts_.count(found->second) == 0) return std::nullopt;
  return found->second;
}

FakeSyncServer::Route FakeSyncServer::deleteOwnAccount(const Request& request) {
  const std::optional<std::string> email = sessionOwner(request);
  if (!email) return jsonAnswer(401, {{"error", "Unauthorized"}});
  if (accounts_.at(*email).password != textOf(parsedBody(request.body), "password")) {
    return jsonAnswer(403, {{"error", "Wrong password"}});
  }
  accounts_.erase(*email);
  return jsonAnswer(200, {{"ok", true}});
}

FakeSyncServer::Route FakeSyncServer::changeOwnPassword(const Request& request) {
  const std::optional<std::string> email = sessionOwner(request);
  if (!email) return jsonAnswer(401, {{"error", "Unauthorized"}});
  const Json body = parsedBody(request.body);
  // The current password is checked before the new one, so a wrong one gives 403 even if the new
  // one is missing. Sessions stay open after a change.
  if (accounts_.at(*email).password != textOf(body, "password")) return jsonAnswer(403, {{"error", "Wrong password"}});
  const std::string next = textOf(body, "newPassword");
  if (next.empty()) return jsonAnswer(400, {{"error", "New password missing"}});
  accounts_.at(*email).password = next;
  return jsonAnswer(200, {{"ok", true}});
}

// Keeps nothing of the picture: the answer is computed from the decoded bytes alone.
FakeSyncServer::Route FakeSyncServer::storeOwnAvatar(const Request& request) {
  if (!sessionOwner(request)) return jsonAnswer(401, {{"error", "Unauthorized"}});
  const Json body = parsedBody(request.body);
  if (textOf(body, "typ").empty() || textOf(body, "data").empty()) {
    return jsonAnswer(400, {{"error", "Image missing"}});
  }
  // The hash names the picture's bytes, so a client can check what it downloads.
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray::fromBase64(QByteArray::fromStdString(textOf(body, "data"))), QCryptographicHash::Sha256);
  return jsonAnswer(200, {{"avatar", digest.toHex().toStdString()}});
}

FakeSyncServer::Route FakeSyncServer::joinSpace(const Request& request) {
  const std::optional<std::string> email = sessionOwner(request);
  if (!email) return jsonAnswer(401, {{"error", "Unauthorized"}});
  const std::string code = textOf(parsedBody(request.body), "code");
  if (code.empty()) return jsonAnswer(400, {{"error", "Invite code missing"}});
  FakeRemoteSpace* joined = nullptr;
  // There is no early exit, so if several spaces have the code, the last in spaceOrder_ is joined.
  for (const std::string& remoteId : spaceOrder_) {
    FakeRemoteSpace& known = *spaces_[remoteId];
    if (known.info.value("inviteCode", std::string()) == code) joined = &known;
  }
  // An unknown code is no error but creates a space: code "abc" gives the remote id "team-abc" and
  // the name "Team abc".
  if (joined == nullptr) {
    joined = &space("team-" + code);
    joined->info = {{"name", "Team " + code}, {"colorIndex", 2}, {"inviteCode", code}, {"members", Json::array()}};
  }
  Json& members = joined->info["members"];
  // A test may have set info without members; the lookup above then added a null, which has to
  // become an array before it can grow.
  if (!members.is_array()) members = Json::array();
  const bool member = std::any_of(members.begin(), members.end(),
                                  [&](const Json& entry) { return entry.value("email", std::string()) == *email; });
  // Joining twice adds no second entry. The first member of an empty space becomes its owner,
  // later ones editors.
  if (!member) {
    const std::string role = members.empty() ? "owner" : "editor";
    members.push_back({{"userId", "user-" + *email}, {"name", accounts_.at(*email).name}, {"email", *email}, {"role", role}});
  }
  // Works on a copy, so the id goes into the answer and not into the stored info.
  Json space = joined->info;
  space["id"] = joined->remoteId();
  return jsonAnswer(200, {{"space", std::move(space)}});
}

FakeSyncServer::Route FakeSyncServer::mailCode(const std::string& body) {
  const std::string email = lowerCased(textOf(parsedBody(body), "email"));
  if (email.find('@') == std::string::npos) return jsonAnswer(400, {{"ok", false}, {"error", "invalid_email"}});
  // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits. A new
  // request replaces the old code and restores the tries.
  codes_[email] = {fixedCode.value_or(std::to_string(QRandomGenerator::global()->bounded(100000, 1000000))),
                   kCodeTries};
  if (codeMailed) codeMailed(email, codes_[email].code);
  return jsonAnswer(200, {{"ok", true}});
}

FakeSyncServer::Route FakeSyncServer::verifyCode(const std::string& body) {
  const Json request = parsedBody(body);
  const auto found = codes_.find(lowerCased(textOf(request, "email")));
  if (found == codes_.end()) return jsonAnswer(400, {{"ok", false}, {"error", "expired"}});
  MailedCode& mailed = found->second;
  // Checked before the code itself: with one try left, a wrong code answers "left" 0, and after
  // that even the right one gets 429 until a new code is mailed.
  if (mailed.triesLeft <= 0) return jsonAnswer(429, {{"ok", false}, {"error", "too_many"}});
  if (mailed.code != textOf(request, "code")) {
    --mailed.triesLeft;
    return jsonAnswer(400, {{"ok", false}, {"error", "invalid"}, {"left", mailed.triesLeft}});
  }
  // A code works once; sending it again gives "expired".
  codes_.erase(found);
  return jsonAnswer(200, {{"ok", true}});
}

// Written by hand rather than through a responder, so that a held answer can go to a socket
// that the client may have closed meanwhile (the caller checks it still exists).
void FakeSyncServer::respond(QTcpSocket* socket, const Route& route) {
  if (socket->state() != QAbstractSocket::ConnectedState) return;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
  if (!route.contentType.empty()) head += "Content-Type: " + QByteArray::fromStdString(route.contentType) + "\r\n";
  // The length is counted in bytes, and the client needs it to find the end of the body because
  // the connection stays open.
  head += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(route.body.size())) + "\r\n\r\n";
  socket->write(head + QByteArray::fromStdString(route.body));
}

}  // namespace velmora::testing
