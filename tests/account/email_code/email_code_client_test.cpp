// The code service client against the fake service on 127.0.0.1.
#include "app/account/email_code/email_code_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/platform/log_file.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::FakeSyncServer;
using testing::waitForTask;
using ::testing::HasSubstr;

// Checks how the sign-up code client turns service answers into texts for the user. Two plain
// tests feed reply bodies straight to the decoding and message functions. The fixture tests send
// real requests through the client to a fake server, wait for the task to end, then look at three
// things: the returned result, the request as the server recorded it, and the log file. A scripted
// answer has to be set on the server before the call that should meet it.
TEST(CodeErrorMessage, GivesTheUsersTextForEveryAnswer) {
  struct Case {
    const char* answer;
    const char* text;
  };
  // The count is shown for a numeric "left" above zero, with its own singular for 1; zero, a
  // missing value and the string "2" all drop the sentence. "expired" ignores "left" altogether,
  // and an "error" that is unknown, not a string or absent ends in the general text.
  const Case cases[] = {
      {R"({"ok":false,"error":"invalid","left":2})", "That code is not right. 2 tries left."},
      {R"({"ok":false,"error":"invalid","left":1})", "That code is not right. 1 try left."},
      {R"({"ok":false,"error":"invalid","left":0})", "That code is not right."},
      {R"({"ok":false,"error":"invalid"})", "That code is not right."},
      {R"({"error":"invalid","left":"2"})", "That code is not right."},
      {R"({"error":"expired","left":2})", "The code has expired. Ask for a new one."},
      {R"({"error":"too_many"})", "Too many wrong codes. Ask for a new one."},
      {R"({"error":"invalid_email"})", "That email address does not look right."},
      {R"({"error":"unknown_domain"})", "We could not find that email domain."},
      {R"({"error":"mail_failed"})", "We could not send the email. Please try again in a moment."},
      {R"({"error":"something_new"})", "Something went wrong. Please try again."},
      {R"({"error":7})", "Something went wrong. Please try again."},
      {R"({})", "Something went wrong. Please try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(codeErrorMessage(Json::parse(c.answer)), c.text);
  }
}

TEST(DecodeServiceReply, AnythingButAJsonObjectIsEmpty) {
  // "[1,2]" and "\"ok\"" are valid JSON but not objects, so parsing without an exception is not
  // enough. Callers get an empty object rather than null and can look up keys in it.
  for (const char* body : {"", "<html><body>Internal error</body></html>", "[1,2]", "\"ok\"", "{\"ok\":"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(decodeServiceReply(body), Json::object());
  }
  EXPECT_EQ(decodeServiceReply(R"({"ok":true})"), Json({{"ok", true}}));
}

class EmailCodeClientTest : public testing::TempDataFolderTest {
 protected:
  EmailCodeClientTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

  FakeSyncServer service;
  // Built from the address of the service, so it must stay declared after it. The short timeout
  // keeps the held requests below quick, and its value reappears in the expected log lines.
  EmailCodeClient client{service.address() + "/api", 300ms};
};

TEST_F(EmailCodeClientTest, ARequestedCodeIsAcceptedOnceAndWrongCodesCountDown) {
  const CodeRequestResult sent = waitForTask(client.requestEmailCode("ada@example.org", "Ada", true));
  EXPECT_TRUE(sent.sent);
  EXPECT_EQ(sent.error, std::nullopt);
  const FakeSyncServer::Request request = service.requestsTo("/api/signup.php").at(0);
  EXPECT_EQ(request.header("content-type"), "application/json");
  // ordered_json keeps its keys as a sequence, so this comparison also fixes their order in the
  // body.
  EXPECT_EQ(Json::parse(request.body), Json({{"email", "ada@example.org"}, {"name", "Ada"}, {"renew", true}}));

  const std::string code = service.mailedCode("ada@example.org").value();
  // The mailed code could itself be 111111, and then the "wrong" one would be accepted.
  const std::string wrong = code == "111111" ? "222222" : "111111";
  EXPECT_EQ(waitForTask(client.checkEmailCode(wrong, "ada@example.org")), "That code is not right. 2 tries left.");
  EXPECT_EQ(waitForTask(client.checkEmailCode(code, "ada@example.org")), std::nullopt);
  // Index 1 is the second check, the one with the right code; index 0 holds the wrong one.
  EXPECT_EQ(Json::parse(service.requestsTo("/api/verify.php").at(1).body),
            Json({{"email", "ada@example.org"}, {"code", code}}));
}

TEST_F(EmailCodeClientTest, FailuresOfTheServiceBecomeTexts) {
  service.on("POST", "/api/signup.php") = {.status = 500, .body = "<html>Oops</html>", .contentType = "text/html"};
  const CodeRequestResult broken = waitForTask(client.requestEmailCode("ada@example.org", "Ada"));
  EXPECT_FALSE(broken.sent);
  EXPECT_EQ(broken.error, "Something went wrong. Please try again.");
  EXPECT_EQ(Json::parse(service.requestsTo("/api/signup.php").at(0).body).at("renew"), false);

  // 200 without "ok" true is no success either.
  service.on("POST", "/api/verify.php") = {.status = 200, .body = R"({"ok":"yes"})"};
  EXPECT_EQ(waitForTask(client.checkEmailCode("123456", "ada@example.org")),
            "Something went wrong. Please try again.");

  // A held request gets no answer, so both calls below run into the 300 ms limit.
  service.on("POST", "/api/signup.php").held = true;
  service.on("POST", "/api/verify.php").held = true;
  EXPECT_EQ(waitForTask(client.requestEmailCode("ada@example.org", "Ada")).error, "No connection. Please try again.");
  EXPECT_EQ(waitForTask(client.checkEmailCode("123456", "ada@example.org")), "No connection. Please try again.");
  // The user reads the general connection text, while the actual reason goes to the log.
  EXPECT_THAT(log(), HasSubstr("INFO  Code anfordern fehlgeschlagen: no answer within 300 ms"));
  EXPECT_THAT(log(), HasSubstr("INFO  Code pruefen fehlgeschlagen: no answer within 300 ms"));
}

}  // namespace
}  // namespace velmora
