// The two guards in front of every route, over raw requests whose headers are missing or odd.
#include "app/api/api_guards.h"

#include <gtest/gtest.h>

#include "app/data/profile/profile_storage.h"
#include "app/data/records/folder.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using testing::ApiAnswer;

// The answers are compared byte for byte, so any change to the wording or the JSON spacing in the
// guards has to be repeated here.
constexpr const char* kNotForPages = R"({"error":"Diese Schnittstelle ist nicht für Webseiten."})";
constexpr const char* kUnexpectedHost = R"({"error":"Unerwarteter Host."})";

class ApiGuardsTest : public testing::ApiTest {
 protected:
  // GET /folders with exactly these header lines.
  ApiAnswer getFoldersWith(const std::string& headerLines) {
    // Written raw because QNetworkAccessManager would add a Host header of its own. Each header
    // line brings its own line end, and the one added here closes the head, also when there are no
    // header lines.
    return client->sendRaw(QByteArray::fromStdString("GET /folders HTTP/1.1\r\n" + headerLines + "\r\n"));
  }
};

TEST_F(ApiGuardsTest, RefusesPagesAndForeignHostsAndLetsLocalToolsThrough) {
  struct Case {
    std::string headers;
    int status;
    std::string body;
  };
  // A local host name passes in any letter case, with or without a port, but only as a whole:
  // 127.0.0.1.example is refused although it begins like a local one. An Origin counts as soon as
  // it has a value, even "null", and the Sec-Fetch headers are refused even when they say
  // same-origin.
  const std::vector<Case> cases = {
      {"Host: 127.0.0.1:8788\r\n", 200, R"({"folders":[]})"},
      {"Host: LOCALHOST:8788\r\n", 200, R"({"folders":[]})"},
      {"", 200, R"({"folders":[]})"},                          // no Host at all
      {"Host: 127.0.0.1\r\nOrigin:\r\n", 200, R"({"folders":[]})"},  // an empty Origin
      {"Host: 127.0.0.1\r\nOrigin: null\r\n", 403, kNotForPages},
      {"Host: 127.0.0.1\r\norigin: https://page.example\r\n", 403, kNotForPages},
      {"Host: 127.0.0.1\r\nSec-Fetch-Site: same-origin\r\n", 403, kNotForPages},
      {"Host: 127.0.0.1\r\nSec-Fetch-Mode: no-cors\r\n", 403, kNotForPages},
      {"Host: 127.0.0.1.example\r\n", 403, kUnexpectedHost},
      {"Host: [::1]:8788\r\n", 403, kUnexpectedHost},
      {"Host: page.example:8788\r\n", 403, kUnexpectedHost},
      {"Host: 127.0.0.2\r\n", 403, kUnexpectedHost},
  };
  for (const Case& c : cases) {
    const ApiAnswer answer = getFoldersWith(c.headers);
    EXPECT_EQ(answer.status, c.status) << c.headers;
    EXPECT_EQ(answer.text(), c.body) << c.headers;
  }
}

// The request would be a valid one but for its Host, and its body is exactly the 15 bytes
// announced. The empty box therefore shows that the refusal came before the route could store
// anything.
TEST_F(ApiGuardsTest, TheBrowserGuardRunsBeforeAnyChange) {
  const ApiAnswer answer = client->sendRaw(
      "POST /folders HTTP/1.1\r\nHost: page.example\r\nContent-Type: application/json\r\nContent-Length: 15\r\n\r\n"
      R"({"name":"page"})");
  EXPECT_EQ(answer.status, 403);
  EXPECT_TRUE(foldersBox().values().empty());
}

TEST_F(ApiGuardsTest, WithoutAnOpenProfileOnlyHealthAnswers) {
  // The server keeps running; only the storage behind it is closed.
  closeProfileStorage();
  EXPECT_EQ(client->get("/health").text(), R"({"ok":true,"app":"velmora"})");
  // The guard comes before the router: unknown paths are refused the same way.
  for (const QString& path : {QStringLiteral("/folders"), QStringLiteral("/nope"), QStringLiteral("/health/")}) {
    const ApiAnswer answer = client->get(path);
    EXPECT_EQ(answer.status, 503) << path.toStdString();
    EXPECT_EQ(answer.text(), R"({"error":"Niemand angemeldet"})");
  }
  EXPECT_EQ(client->post("/folders", {{"name", "x"}}).status, 503);
  // The same server answers again once the profile is open, so the guard looks at the state on
  // each request and not once at the start.
  openProfileStorage(kProfile);
  EXPECT_EQ(client->get("/folders").status, 200);
}

}  // namespace
}  // namespace velmora
