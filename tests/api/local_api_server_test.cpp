// The server's life and its own answers, over real loopback connections.
#include "app/api/local_api_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/api/http_request_reader.h"
#include "app/data/records/folder.h"
#include "app/data/repositories/box_accessors.h"
#include "app/platform/log_file.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using testing::ApiAnswer;
using testing::ApiClient;
using testing::readFile;

class LocalApiServerTest : public testing::ApiTest {
 protected:
  // Reads the file anew on each call, so lines written since the last call are included. A test
  // has to call openLogFile on dataFolder first.
  std::string log() const { return readFile(dataFolder.file("velmora.log")); }
  static std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

TEST_F(LocalApiServerTest, StartsOnceStopsAtOnceAndCutsOpenConnections) {
  // The fixture's server is already running when the log is opened, so the single start line
  // counted at the end belongs to the restart further down.
  openLogFile(dataFolder.path());
  const quint16 port = server.port();
  startHttpApi(server);  // running already: nothing new is bound
  EXPECT_EQ(server.port(), port);

  // This connection sends no request. It shows that stopping also cuts clients that are merely
  // connected, not just those waiting for an answer.
  QTcpSocket idle;
  idle.connectToHost(QStringLiteral("127.0.0.1"), port);
  ASSERT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::ConnectedState; }, 5000));
  QTest::qWait(0);  // let the server accept it

  stopHttpApi(server);
  EXPECT_FALSE(server.isRunning());
  EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 5000));
  // Status 0 stands for no answer at all, as opposed to an HTTP error from a server that is still
  // there.
  EXPECT_EQ(client->get("/health").status, 0);  // nothing listens any more
  stopHttpApi(server);                           // stopped: nothing happens

  startHttpApi(server);
  ASSERT_TRUE(server.isRunning());
  // A new client is made from the port the server reports now, because the restart need not bind
  // the same port as before.
  EXPECT_EQ(ApiClient(server.port()).get("/health").status, 200);
  // Only the start that bound a port says so.
  EXPECT_EQ(countOf(log(), "  INFO  HTTP-Service lauscht auf http://127.0.0.1:"), 1u);
  EXPECT_THAT(log(), HasSubstr("HTTP-Service lauscht auf http://127.0.0.1:" + std::to_string(server.port()) + "\r\n"));
}

TEST_F(LocalApiServerTest, APortInUseIsLoggedAndLeavesTheServerStopped) {
  openLogFile(dataFolder.path());
  QTcpServer taken;
  // Port 0 lets the system pick a free port. The listener holds it until the test ends, so the
  // server below is certain to find it in use.
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  // A second server over the same container; the fixture's own server keeps its port and has to go
  // on answering.
  LocalApiServer blocked(container, taken.serverPort());
  startHttpApi(blocked);
  EXPECT_FALSE(blocked.isRunning());
  EXPECT_THAT(log(), HasSubstr("  ERROR  HTTP-Service konnte nicht starten\n"));
  EXPECT_EQ(client->get("/health").status, 200);  // the program goes on, and so do other servers
}

TEST_F(LocalApiServerTest, AnswersUnknownRoutesAndMethodsWithPlainText) {
  // The cases cover an unknown path, a trailing slash, known paths with a method they lack, and a
  // path with too many segments. A wrong method gives 404 as well, not 405.
  for (const auto& [method, path] : std::vector<std::pair<QByteArray, QString>>{
           {"GET", "/nope"}, {"GET", "/health/"}, {"DELETE", "/health"}, {"PUT", "/folders"}, {"GET", "/folders/x/y"}}) {
    const ApiAnswer answer = client->send(method, path);
    EXPECT_EQ(answer.status, 404) << method.constData() << " " << path.toStdString();
    EXPECT_EQ(answer.text(), "Route not found");
    EXPECT_EQ(answer.contentType, "text/plain");
  }
}

TEST_F(LocalApiServerTest, HeadRunsTheGetRouteAndSendsItsHeadOnly) {
  const ApiAnswer got = client->get("/health");
  EXPECT_EQ(got.text(), R"({"ok":true,"app":"velmora"})");
  EXPECT_EQ(got.contentType, "application/json");
  const ApiAnswer head = client->send("HEAD", "/health");
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.isEmpty());
  // The length is that of the body a GET would have sent, even though no body follows. A client
  // reading a HEAD answer must therefore not wait for that many bytes.
  EXPECT_EQ(head.contentLength, QByteArray::number(got.body.size()));
  EXPECT_EQ(client->send("HEAD", "/folders").status, 200);
  EXPECT_EQ(client->send("HEAD", "/events").status, 404);  // a POST route only
}

TEST_F(LocalApiServerTest, ARequestOverTheLimitIsRefusedAndTheServerGoesOn) {
  // One MiB above the limit, so the declared length alone is already too much.
  const QByteArray garbage(kMaxBodyBytes + 1024 * 1024, 'x');
  // Declared and sent in full.
  const ApiAnswer declared = client->sendRaw("POST /folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                             QByteArray::number(garbage.size()) + "\r\n\r\n" + garbage);
  EXPECT_EQ(declared.status, 413);
  // Chunked, so no length says how much is coming.
  QByteArray chunked = "POST /folders HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Chunk sizes are hexadecimal: 100000 is 1,048,576 bytes, so nine chunks carry 9 MiB. The
  // closing chunk of size zero is never sent, so the refusal has to come while the body is still
  // unfinished.
  for (int i = 0; i < 9; ++i) chunked += "100000\r\n" + QByteArray(0x100000, '{') + "\r\n";
  EXPECT_EQ(client->sendRaw(chunked).status, 413);

  // Neither of the two refused requests may have created a folder.
  EXPECT_TRUE(foldersBox().values().empty());
  EXPECT_EQ(client->post("/folders", {{"name", "after"}}).status, 200);
  // Just under the limit is read whole: an empty object, so no name.
  const QByteArray under = "{" + QByteArray(kMaxBodyBytes - 4096, ' ') + "}";
  // The closing brace is the last byte of the body. Getting the route's own complaint about the
  // name, and not a parse error or 413, shows that everything up to that byte was read.
  EXPECT_EQ(client->sendRaw("POST /folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                            QByteArray::number(under.size()) + "\r\n\r\n" + under)
                .text(),
            R"({"error":"name required"})");
}

TEST_F(LocalApiServerTest, BytesThatAreNoRequestCloseTheirConnectionOnly) {
  QByteArray garbage;
  // Gives bytes from 1 to 251 in a scattered but repeatable order, starting 1, 139, 26. There is
  // no zero byte, and a carriage return is never followed directly by a line feed, so no header
  // line ever ends properly.
  for (int i = 0; i < 3 * 1024 * 1024; ++i) garbage += static_cast<char>((i % 251) * 7919 % 251 + 1);
  const ApiAnswer answer = client->sendRaw(garbage);
  EXPECT_EQ(answer.status, 400);
  EXPECT_TRUE(answer.closed);
  EXPECT_EQ(client->get("/health").status, 200);
}

TEST_F(LocalApiServerTest, NeverUpgradesToAWebSocket) {
  // A complete handshake, to which a server that speaks WebSocket would answer 101. The test
  // accepts any other status, since only the upgrade itself is ruled out.
  const QByteArray upgrade =
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  EXPECT_NE(client->sendRaw(upgrade).status, 101);
  // The same handshake on another route, now with an Origin header as a browser sends it for a
  // page.
  const ApiAnswer fromPage = client->sendRaw(
      "GET /folders HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: https://page.example\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  EXPECT_NE(fromPage.status, 101);
  EXPECT_EQ(client->get("/health").status, 200);
}

}  // namespace
}  // namespace velmora
