// How the local API reads requests off a connection and when it closes one, over real
// loopback connections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTest>
#include <memory>
#include <vector>

#include "app/api/http_request_reader.h"
#include "app/data/records/folder.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/api/api_test_fixture.h"
#include "tests/api/raw_connection.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using testing::ApiAnswer;
using testing::RawConnection;

// Speaks raw HTTP over loopback sockets to pin down where one request ends and the next begins, in
// what order answers come and when the server closes a connection. The fixture restarts the server
// with small limits, so that a test can fill up the connections or sit out the idle pause in a
// short time. Tests open their sockets with connect, write bytes exactly as given and read the
// answers back one at a time.
constexpr int kBound = 6;

class HttpConnectionTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // ApiTest::SetUp leaves the server running, so it is stopped here, given its new limits and
    // started again.
    stopHttpApi(server);
    server.setConnectionLimits(
        {.maxConnections = kBound, .idleTimeout = std::chrono::milliseconds(600), .drainPause = std::chrono::milliseconds(100)});
    startHttpApi(server);
    ASSERT_TRUE(server.isRunning());
    // The restart may have picked another port, so the client made by the base class is replaced.
    client.emplace(server.port());
  }

  std::unique_ptr<RawConnection> connect() { return std::make_unique<RawConnection>(server.port()); }
};

const QByteArray kHealth = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// A request that would create a folder if it were read as a request of its own.
const QByteArray kSmuggled = "POST /folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 20\r\n\r\n{\"name\":\"smuggled\"}";

// One row of the table below: a label for failure messages, the bytes to send, the expected status
// of the first answer, and whether the server must then close the connection.
struct FramingCase {
  const char* what;
  QByteArray request;
  int status;
  bool closes;
};

TEST_F(HttpConnectionTest, EachFramingCaseGetsOneAnswerAndClosesWhenItMust) {
  // Ten bytes over the limit for the name alone, so the request line is too long whatever
  // surrounds it.
  const QByteArray longName(kMaxRequestLineBytes + 10, 'a');
  QByteArray manyFields = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // The loop runs to and including the limit, which gives one field too many even without the Host
  // line.
  for (int i = 0; i <= kMaxHeaderFields; ++i) manyFields += "X-Field-" + QByteArray::number(i) + ": 1\r\n";
  // The rows that close are those where the client asks for it, where HTTP/1.0 comes without
  // keep-alive, or where the request line, headers, framing or size are refused. After such a
  // refusal the end of the request is unknown, so later bytes cannot be read as a new one. Where a
  // request was read whole and then refused, as with the foreign host, the connection stays open.
  const std::vector<FramingCase> cases = {
      {"keep-alive by default", kHealth, 200, false},
      {"Connection: close", "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 200, true},
      {"a list naming close", "GET /health HTTP/1.1\r\nConnection: TE, Close\r\n\r\n", 200, true},
      {"HTTP/1.0", "GET /health HTTP/1.0\r\n\r\n", 200, true},
      {"HTTP/1.0 keep-alive", "GET /health HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 200, false},
      {"length above the limit, short body", "POST /folders HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n0123456789",
       413, true},
      {"chunk above the limit", "POST /folders HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFF\r\n0123456789",
       413, true},
      {"two equal lengths", "POST /folders HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n" + kSmuggled, 400,
       true},
      {"a list of lengths", "POST /folders HTTP/1.1\r\nContent-Length: 0, 0\r\n\r\n" + kSmuggled, 400, true},
      {"negative length", "POST /folders HTTP/1.1\r\nContent-Length: -1\r\n\r\n" + kSmuggled, 400, true},
      {"hexadecimal length", "POST /folders HTTP/1.1\r\nContent-Length: 0x10\r\n\r\n" + kSmuggled, 400, true},
      {"length with a sign", "POST /folders HTTP/1.1\r\nContent-Length: +0\r\n\r\n" + kSmuggled, 400, true},
      {"length and chunked", "POST /folders HTTP/1.1\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + kSmuggled,
       400, true},
      {"unknown transfer coding", "POST /folders HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n" + kSmuggled, 501, true},
      {"blank before the colon", "POST /folders HTTP/1.1\r\nContent-Length : 0\r\n\r\n" + kSmuggled, 400, true},
      {"folded header line", "GET /health HTTP/1.1\r\nX-A: 1\r\n 2\r\n\r\n", 400, true},
      {"lone carriage return", "GET /health HTTP/1.1\r\nX-A: 1\rContent-Length: 5\r\n\r\n", 400, true},
      {"two hosts", "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n", 400, true},
      {"too many header fields", manyFields + "\r\n", 431, true},
      {"header section too large",
       "GET /health HTTP/1.1\r\nX-Big: " + QByteArray(kMaxHeadBytes, 'b') + "\r\n\r\n", 431, true},
      {"request line too long", "GET /" + longName + " HTTP/1.1\r\n\r\n", 414, true},
      {"unknown version", "GET /health HTTP/2.0\r\n\r\n", 505, true},
      {"not a request line", "GET/health\r\n\r\n", 400, true},
      {"absolute form, foreign host", "POST http://evil.example/folders HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 14\r\n\r\n{\"name\":\"abs\"}",
       403, false},
      {"absolute form, loopback", "GET http://127.0.0.1:1/health HTTP/1.1\r\n\r\n", 200, false},
      {"absolute form, loopback name as user", "GET http://127.0.0.1@evil.example/health HTTP/1.1\r\n\r\n", 403, false},
      {"absolute form without a host", "GET http:///health HTTP/1.1\r\n\r\n", 403, false},
      {"absolute form, other scheme", "GET ftp://127.0.0.1/health HTTP/1.1\r\n\r\n", 400, true},
      {"chunked body", "POST /folders HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-T: 1\r\n\r\n", 400,
       false},  // read whole: an empty object, so "name required"
  };
  for (const FramingCase& framing : cases) {
    SCOPED_TRACE(framing.what);
    // A new connection for each row, dropped at the end of it, so that a close does not spoil the
    // next row and the rows do not add up to the bound.
    const std::unique_ptr<RawConnection> connection = connect();
    connection->write(framing.request);
    // The two rows answered with 413 announce far more than the ten bytes they send; FFFFFFFFFF is
    // about 1.1e12. The answer must come from the announced size, since waiting for the body would
    // end in the idle pause.
    const ApiAnswer answer = connection->readAnswer();
    EXPECT_EQ(answer.status, framing.status);
    if (framing.closes) {
      EXPECT_EQ(answer.connection, "close");
      EXPECT_TRUE(connection->waitClosed());
      EXPECT_EQ(connection->unreadAfter(0), "");  // one answer, nothing read as a next request
    } else {
      // A second request on the same socket shows that the first was consumed to its last byte.
      // Anything left over would be taken for the start of this request line.
      connection->write(kHealth);
      EXPECT_EQ(connection->readAnswer().status, 200);
      EXPECT_TRUE(connection->isOpen());
    }
  }
  EXPECT_TRUE(foldersBox().values().empty());
}

TEST_F(HttpConnectionTest, AnUpgradeRequestGetsExactlyOneAnswer) {
  const std::unique_ptr<RawConnection> connection = connect();
  connection->write(
      "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  EXPECT_EQ(connection->readAnswer().status, 200);
  // A server that also reacted to the upgrade would send a second answer. The wait of 300 ms stays
  // below the idle pause of 600 ms, so the connection can still be used afterwards.
  EXPECT_EQ(connection->unreadAfter(300), "");
  connection->write("GET /folders HTTP/1.1\r\nOrigin: https://page.example\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\n\r\n");
  // The foreign Origin is refused, and this refusal must also come just once and leave the
  // connection usable.
  EXPECT_EQ(connection->readAnswer().status, 403);
  EXPECT_EQ(connection->unreadAfter(300), "");
  connection->write(kHealth);
  EXPECT_THAT(connection->readAnswer().text(), HasSubstr("velmora"));
}

TEST_F(HttpConnectionTest, PipelinedRequestsAreAnsweredInTheirOrder) {
  const std::unique_ptr<RawConnection> connection = connect();
  // Five requests go out in one write, so the server has to find each boundary itself: by the
  // blank line, by a Content-Length of 12, or by the chunk size C, which is 12 in hexadecimal.
  connection->write(kHealth +
                    "POST /folders HTTP/1.1\r\nContent-Length: 12\r\n\r\n{\"name\":\"a\"}"
                    "HEAD /folders HTTP/1.1\r\n\r\n"
                    "POST /folders HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nC\r\n{\"name\":\"b\"}\r\n0\r\n\r\n"
                    "GET /folders HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(connection->readAnswer().text(), R"({"ok":true,"app":"velmora"})");
  EXPECT_THAT(connection->readAnswer().text(), HasSubstr(R"("name":"a")"));
  // An answer to HEAD may state a length without sending that body, hence the true; otherwise the
  // start of the next answer could be taken for the body.
  const ApiAnswer head = connection->readAnswer(true);
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.isEmpty());
  EXPECT_THAT(connection->readAnswer().text(), HasSubstr(R"("name":"b")"));
  // Both folders are listed, so this last request ran after the two POSTs before it had taken
  // effect.
  const ApiAnswer folders = connection->readAnswer();
  EXPECT_THAT(folders.text(), HasSubstr(R"("name":"a")"));
  EXPECT_THAT(folders.text(), HasSubstr(R"("name":"b")"));
  EXPECT_TRUE(connection->waitClosed());
}

TEST_F(HttpConnectionTest, ABodyAwaitedBehindExpectIsAskedFor) {
  const std::unique_ptr<RawConnection> connection = connect();
  // Just the head is sent. A client that sends Expect holds the body back until it is asked for,
  // so without the 100 both sides would wait for each other.
  connection->write("POST /folders HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 12\r\n\r\n");
  EXPECT_EQ(connection->readAnswer().status, 100);
  connection->write("{\"name\":\"c\"}");
  EXPECT_THAT(connection->readAnswer().text(), HasSubstr(R"("name":"c")"));
  // Too large: refused without the invitation.
  const std::unique_ptr<RawConnection> large = connect();
  large->write("POST /folders HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99999999\r\n\r\n");
  EXPECT_EQ(large->readAnswer().status, 413);
}

TEST_F(HttpConnectionTest, ClosedConnectionsFreeTheirPlaceAndTheBoundRefusesTheNextAtOnce) {
  // Many more than the bound, each closed by the server after its answer.
  for (int i = 0; i < 20 * kBound; ++i) {
    // The loop makes 20 * 6 = 120 connections one after another. If a closed one kept its place,
    // the seventh would already be refused.
    const ApiAnswer answer = client->sendRaw("GET /health HTTP/1.1\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(answer.status, 200) << i;
    ASSERT_TRUE(answer.closed) << i;
  }
  // Holding the connections here keeps their places taken. The answer read from each shows that
  // the server itself has accepted it, not just the system's queue.
  std::vector<std::unique_ptr<RawConnection>> open;
  for (int i = 0; i < kBound; ++i) {
    open.push_back(connect());
    open.back()->write(kHealth);
    EXPECT_EQ(open.back()->readAnswer().status, 200) << i;
  }
  const std::unique_ptr<RawConnection> beyond = connect();
  // Nothing has been written on this connection: the 503 comes on connecting, without waiting for
  // a request.
  const ApiAnswer refused = beyond->readAnswer();
  EXPECT_EQ(refused.status, 503);
  EXPECT_TRUE(beyond->waitClosed());

  open.pop_back();
  // The server notices the dropped connection a little later, so new attempts are made for up to 5
  // seconds. An attempt that comes too early gets the 503 and is dropped when the lambda returns.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::unique_ptr<RawConnection> next = connect();
        next->write(kHealth);
        return next->readAnswer().status == 200;
      },
      5000));
}

TEST_F(HttpConnectionTest, AnIdleConnectionIsClosedAfterThePause) {
  const std::unique_ptr<RawConnection> silent = connect();
  const std::unique_ptr<RawConnection> used = connect();
  used->write(kHealth);
  EXPECT_EQ(used->readAnswer().status, 200);
  // Requests in between keep it open past one pause.
  for (int i = 0; i < 4; ++i) {
    // Four waits of 200 ms come to 800 ms, more than the idle pause of 600 ms, though each gap is
    // shorter. The connection survives only if a request starts the pause anew.
    QTest::qWait(200);
    used->write(kHealth);
    EXPECT_EQ(used->readAnswer().status, 200);
  }
  EXPECT_TRUE(used->isOpen());
  EXPECT_TRUE(silent->waitClosed(3000));
  // Once its requests stop, the used connection is closed like the silent one.
  EXPECT_TRUE(used->waitClosed(3000));
  // A request cut off in the middle is not waited for either.
  const std::unique_ptr<RawConnection> partial = connect();
  // One byte of the announced 100 arrives. The idle pause has to run in the middle of a request
  // too, or a stalled sender would hold its place for good.
  partial->write("POST /folders HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
  EXPECT_TRUE(partial->waitClosed(3000));
}

}  // namespace
}  // namespace velmora
