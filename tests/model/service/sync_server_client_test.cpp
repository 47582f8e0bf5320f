// The sync server client against a local fake server, with short time limits.
#include "app/model/service/sync_server_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/log_file.h"
#include "app/model/service/sync_server_error.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/fakes/fake_update_service.h"
#include "tests/fakes/fake_usage_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FakeSyncServer;
using Json = nlohmann::ordered_json;

// Distinctive enough that finding it in the log can only mean that the client wrote it there.
constexpr const char* kToken = "secret-token-4711";

// Limits short enough that a held answer runs past them at once.
constexpr SyncServerLimits kShortLimits{.request = 150ms, .watch = 300ms, .health = 150ms};

// Gives each test its own fake server, a client with short limits and a log file in a temporary
// folder. After each test the log is searched for the token, so every request path used here is
// covered by that check without asking for it.
class SyncServerClientTest : public testing::TempDataFolderTest {
 protected:
  // The base class is built first, so its folder exists by the time the log is opened in it.
  SyncServerClientTest() { openLogFile(dataFolder.path()); }
  ~SyncServerClientTest() override {
    EXPECT_THAT(log(), Not(HasSubstr(kToken))) << "the token reached the log";
  }

  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  int logLinesWith(const std::string& text) const {
    int count = 0;
    // Counts occurrences rather than lines: the search goes on one character after the last hit,
    // so a text that appears twice in one line counts twice.
    for (std::size_t at = log().find(text); at != std::string::npos; at = log().find(text, at + 1)) ++count;
    return count;
  }

  // The server must stand before the client: the client's initializer reads its address, and
  // members are destroyed in reverse order, so the client goes while the server is still there.
  FakeSyncServer server;
  SyncServerClient client{server.syncAddress(), kToken, kShortLimits};
};

// What a request gave: its object, or the error it raised.
struct Outcome {
  // outcomeOf fills one of object, serverError and otherError; rejected can be true only together
  // with serverError.
  std::optional<JsonObject> object;
  std::optional<std::string> serverError;
  bool rejected = false;
  std::optional<std::string> otherError;
};

// Waits for the task and turns the two expected kinds of exception into values, so that tables can
// compare them. Any other exception passes through and fails the test.
Outcome outcomeOf(QCoro::Task<JsonObject> task) {
  Outcome outcome;
  try {
    outcome.object = testing::waitForTask(std::move(task));
  } catch (const SyncServerError& error) {
    outcome.serverError = error.message();
    // Parse errors and type errors of the JSON library share this base class, so an HTML page and
    // an array both end up here.
    outcome.rejected = error.sessionRejected();
  } catch (const nlohmann::json::exception& error) {
    outcome.otherError = error.what();
  }
  return outcome;
}

TEST_F(SyncServerClientTest, AnswersMapToAnObjectOrToTheirError) {
  struct Case {
    const char* what;
    FakeSyncServer::Route route{};
    std::optional<std::string> object{};  // as JSON text
    std::optional<std::string> serverError{};
    bool rejected = false;
    bool parseOrTypeError = false;
  };
  // The 502 case shows that a body that cannot be parsed wins over the status: it raises the JSON
  // error and not "Request failed". An empty body counts as an empty object, which is why the
  // empty 500 still gives a server error.
  const Case cases[] = {
      {"200 with an empty body", {.status = 200}, "{}"},
      {"200 with an object", {.status = 200, .body = R"({"spaces":[1]})"}, R"({"spaces":[1]})"},
      {"a redirect counts as success", {.status = 302, .body = R"({"moved":true})"}, R"({"moved":true})"},
      {"500 empty", {.status = 500}, std::nullopt, "Request failed"},
      {"500 whose error is no text", {.status = 500, .body = R"({"error":5})"}, std::nullopt, "Request failed"},
      {"401 with an error text", {.status = 401, .body = R"({"error":"x"})"}, std::nullopt, "x", true},
      {"403 with the same body", {.status = 403, .body = R"({"error":"x"})"}, std::nullopt, "x", false},
      {"502 with an HTML page",
       {.status = 502, .body = "<html><body>Bad Gateway</body></html>", .contentType = "text/html"},
       std::nullopt, std::nullopt, false, true},
      {"200 with JSON that is no object", {.status = 200, .body = "[1,2]"}, std::nullopt, std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The client puts "/probe" behind its base address, which already ends in "/sync". Assigning
    // the route replaces that of the previous case.
    server.on("GET", "/sync/probe") = c.route;
    const Outcome outcome = outcomeOf(client.getJson("/probe"));
    if (c.object) {
      ASSERT_TRUE(outcome.object) << outcome.serverError.value_or("") << outcome.otherError.value_or("");
      EXPECT_EQ(*outcome.object, JsonObject::parse(*c.object));
    }
    EXPECT_EQ(outcome.serverError, c.serverError);
    // Only the 401 marks the session as rejected; the 403 with the same body reports the same text
    // but leaves the session alone.
    EXPECT_EQ(outcome.rejected, c.rejected);
    EXPECT_EQ(outcome.otherError.has_value(), c.parseOrTypeError);
  }
  EXPECT_THAT(log(), HasSubstr("Server meldet /probe: 401 x"));
  EXPECT_THAT(log(), HasSubstr("Server meldet /probe: 500 Request failed"));
}

TEST_F(SyncServerClientTest, TheBodyIsReadInTheCharsetOfItsContentType) {
  struct Case {
    const char* contentType;
    std::string bytes;  // the value of "n" as sent
  };
  // Each case sends the same letter, as two bytes in UTF-8 or as one byte in Latin-1, and it must
  // arrive as UTF-8.
  const Case cases[] = {
      {"application/json", "\xc3\xa9"},                     // UTF-8 without a charset
      {"text/plain", "\xe9"},                               // Latin-1 without a charset
      {"application/json; charset=ISO-8859-1", "\xe9"},     // the named charset wins
      {"text/plain; charset=\"utf-8\"", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentType);
    // The body is put together by hand because the JSON library refuses to write a string that is
    // not valid UTF-8, as the single Latin-1 byte is.
    server.on("GET", "/sync/probe") = {.body = "{\"n\":\"" + c.bytes + "\"}", .contentType = c.contentType};
    const Outcome outcome = outcomeOf(client.getJson("/probe"));
    ASSERT_TRUE(outcome.object);
    EXPECT_EQ((*outcome.object)["n"], "\xc3\xa9");
  }
}

TEST_F(SyncServerClientTest, NoAnswerWithinTheLimitIsServerNotReachableWithOneWarning) {
  // A held route gives no answer, so the request ends by its limit of 150 ms.
  server.on("GET", "/sync/spaces").held = true;
  const Outcome held = outcomeOf(client.getJson("/spaces"));
  EXPECT_EQ(held.serverError, "Server not reachable.");
  EXPECT_FALSE(held.rejected);
  EXPECT_EQ(logLinesWith("Server nicht erreichbar (/spaces)"), 1);
  EXPECT_THAT(log(), HasSubstr("WARN"));

  // The watch takes its own, longer limit: an answer after the request limit still counts.
  server.on("GET", "/sync/spaces/r1/watch") = {.body = R"({"changes":[]})", .delay = 200ms};
  // The delay of 200 ms lies between the request limit of 150 ms and the watch limit of 300 ms, so
  // this succeeds only if the third argument replaces the default limit.
  const Outcome watched = outcomeOf(client.getJson("/spaces/r1/watch", std::nullopt, client.limits().watch));
  EXPECT_TRUE(watched.object) << watched.serverError.value_or("");

  // A refused connection gives the same message as a timeout. The count becomes 2 because both
  // clients write to the same log.
  SyncServerClient refused(testing::refusingAddress() + "/sync", kToken, kShortLimits);
  EXPECT_EQ(outcomeOf(refused.getJson("/spaces")).serverError, "Server not reachable.");
  EXPECT_EQ(logLinesWith("Server nicht erreichbar (/spaces)"), 2);
}

// A wrong or hostile server must not fill the memory: beyond the cap the answer is aborted,
// whether its head announced the size or it streams without end.
TEST_F(SyncServerClientTest, AnAnswerBeyondTheCapEndsWithTooLargeAndOneWarning) {
  // The time limit is long here so that the size ends the request even on a slow machine. The body
  // of "/big" holds 5,000 characters of padding and so exceeds the 4,096 bytes.
  constexpr SyncServerLimits kSmallAnswers{.request = 5s, .answerBytes = 4096};
  testing::FakeUpdateService streaming;
  streaming.answerVersion(200, QByteArray(1024, ' '), testing::FakeUpdateService::Delivery::endless);
  server.on("GET", "/sync/big").body = R"({"pad":")" + std::string(5000, 'x') + R"("})";
  struct Case {
    const char* name;
    std::string base;
    std::string path;
  };
  const Case cases[] = {
      {"announced", server.syncAddress(), "/big"},
      {"endless", streaming.address(), "/api/version.php"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyncServerClient small(c.base, kToken, kSmallAnswers);
    const Outcome outcome = outcomeOf(small.getJson(c.path));
    EXPECT_EQ(outcome.serverError, "Server answer too large.");
    EXPECT_FALSE(outcome.rejected);
    // The path is part of the text searched for, so each case finds its own warning and not that
    // of the case before.
    EXPECT_EQ(logLinesWith("WARN  Server-Antwort zu groß (" + c.path + "): mehr als 4096 Bytes"), 1);
  }
  // The same answer passes with kShortLimits, which leaves answerBytes at its default.
  EXPECT_TRUE(outcomeOf(client.getJson("/big")).object) << "the default cap is far above";
}

TEST_F(SyncServerClientTest, ServerTextReachesTheLogShortAndOnItsOwnLine) {
  // The text starts with a line break and then imitates a log entry; written as it is, it would
  // look like a line of its own.
  const std::string forged = "\r\n2026-01-01T00:00:00.000  INFO  forged";
  server.on("GET", "/sync/spaces") = {.status = 500,
                                      .body = Json{{"error", "boom" + forged + std::string(5000, 'x')}}.dump()};
  EXPECT_THAT(outcomeOf(client.getJson("/spaces")).serverError, ::testing::Optional(HasSubstr("forged")));
  const std::string text = log();
  // The line break appears as the visible characters \r\n, so the whole text stays within the one
  // warning.
  EXPECT_THAT(text, HasSubstr("WARN  Server meldet /spaces: 500 boom\\r\\n2026-01-01T00:00:00.000  INFO  forged"));
  EXPECT_THAT(text, Not(HasSubstr(forged)));
  std::size_t longest = 0;
  // Log lines end in CR LF. The longest is measured to show that the 5,000 characters of padding
  // were cut and not written in full.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    longest = std::max(longest, end - start);
  }
  EXPECT_LT(longest, 500u);
}

TEST_F(SyncServerClientTest, RequestsCarryTheirHeadersQueryAndBody) {
  server.on("GET", "/sync/spaces/r1/pull").body = "{}";
  server.on("POST", "/sync/spaces/join").body = R"({"space":{}})";
  // The outcomes are ignored; what counts is what the server recorded. Each call waits for its
  // end, so the requests arrive in the order in which they are checked below.
  outcomeOf(client.getJson("/spaces/r1/pull", SyncServerClient::Query{{"since", "7"}}));
  outcomeOf(client.postJson("/spaces/join", {{"code", "AB-12"}}));

  SyncServerClient anonymous(server.syncAddress(), std::nullopt, kShortLimits);
  outcomeOf(anonymous.getJson("/spaces"));

  // Stops the test if a request is missing, since the indexes below would read past the end.
  ASSERT_EQ(server.requests().size(), 3u);
  const FakeSyncServer::Request& pull = server.requests()[0];
  EXPECT_EQ(pull.path, "/sync/spaces/r1/pull");
  EXPECT_EQ(pull.query, "since=7");
  EXPECT_EQ(pull.header("content-type"), "application/json");
  EXPECT_EQ(pull.header("authorization"), std::string("Bearer ") + kToken);
  const FakeSyncServer::Request& join = server.requests()[1];
  EXPECT_EQ(join.method, "POST");
  EXPECT_EQ(join.body, R"({"code":"AB-12"})");
  const FakeSyncServer::Request& withoutToken = server.requests()[2];
  EXPECT_EQ(withoutToken.header("content-type"), "application/json");
  EXPECT_EQ(withoutToken.header("authorization"), std::nullopt);
}

TEST_F(SyncServerClientTest, ARequestOfAnotherMethodGetsTheSameMapping) {
  server.on("DELETE", "/sync/auth/me") = {.status = 401, .body = R"({"error":"gone"})"};
  // The address and the headers come from the client, so a request built by hand carries the same
  // token as getJson and postJson.
  const QNetworkRequest request = client.requestHeaders(client.buildUri("/auth/me"));
  SyncServerClient::StartRequest start = [request](QNetworkAccessManager& http) {
    // deleteResource of QNetworkAccessManager takes no body, so the DELETE is sent as a custom
    // request. The lambda holds its own copy of the request and does not depend on the local one.
    return http.sendCustomRequest(request, "DELETE", QByteArray(R"({"password":"p"})"));
  };
  const Outcome outcome = outcomeOf(client.sendRequest(std::move(start), "/auth/me"));
  EXPECT_EQ(outcome.serverError, "gone");
  EXPECT_TRUE(outcome.rejected);
  EXPECT_EQ(server.requestsTo("/sync/auth/me").at(0).body, R"({"password":"p"})");
}

TEST_F(SyncServerClientTest, HealthIsTrueOnlyForA200InTime) {
  struct Case {
    const char* what;
    FakeSyncServer::Route route;
    bool healthy;
  };
  // Only 200 counts: 204 is a success in HTTP but not the answer expected here. The held 200 runs
  // into the health limit of 150 ms.
  const Case cases[] = {
      {"200", {.status = 200}, true},
      {"204", {.status = 204}, false},
      {"500", {.status = 500}, false},
      {"200 after the limit", {.status = 200, .held = true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", "/sync/health") = c.route;
    // Timeouts and refused connections come back as false and not as an exception, so no outcomeOf
    // is needed.
    EXPECT_EQ(QCoro::waitFor(client.checkHealth()), c.healthy);
  }
  SyncServerClient refused(testing::refusingAddress() + "/sync", std::nullopt, kShortLimits);
  EXPECT_FALSE(QCoro::waitFor(refused.checkHealth()));

  // The client has a token and still leaves it out of health checks.
  for (const FakeSyncServer::Request& request : server.requestsTo("/sync/health")) {
    EXPECT_EQ(request.header("authorization"), std::nullopt);
  }
  // Failed health checks write no line to the log, unlike failed requests, which leave a warning.
  EXPECT_THAT(log(), Not(HasSubstr("/health")));
}

// Signing in drops the client as soon as its health check timed out. The aborted reply and its
// deadline must be done with themselves first: they are the client's, and freeing them under
// their own feet crashed the sign-in under load (it shows under valgrind or the sanitizers).
TEST_F(SyncServerClientTest, AClientDroppedRightAfterATimedOutHealthCheckGoesSafely) {
  server.on("GET", "/sync/health") = {.status = 200, .held = true};
  // The coroutine reaches "this" through the lambda object, so that object has to outlive the
  // task. It is a named local for this reason; a temporary could be gone when the coroutine
  // resumes.
  const auto checkAndDrop = [this]() -> QCoro::Task<bool> {
    auto checking = std::make_unique<SyncServerClient>(server.syncAddress(), std::nullopt, kShortLimits);
    const bool healthy = co_await checking->checkHealth();
    // This runs as soon as the coroutine resumes from the check, with no return to the test in
    // between, which is the moment the test is about.
    checking.reset();
    co_return healthy;
  };
  EXPECT_FALSE(testing::waitForTask(checkAndDrop()));
  // Handles events still queued after the client is gone, so that a late one shows up in this test
  // and not in a later one.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace velmora
