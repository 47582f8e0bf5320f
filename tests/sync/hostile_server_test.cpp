// A hostile or broken sync server, as a real local server on 127.0.0.1: each of its answers
// leaves the program running and taking what it can of the good records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/data/records/board.h"
#include "app/data/records/space.h"
#include "app/data/records/space_member.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/service_settings.h"
#include "app/model/service/sync_server_error.h"
#include "app/sync/images/server_download.h"
#include "tests/sync/signed_in_sync_fixture.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using testing::waitForTask;

constexpr const char* kTeam = "team-1";
constexpr const char* kRemote = "r-1";

std::string deeplyNested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}
std::string boardText(const std::string& id) {
  return R"({"id":")" + id + R"(","name":"Board","columns":[],"createdAt":"2026-01-02T10:00:00.000"})";
}
std::string spaceListWithMemberName(const std::string& nameJson) {
  return R"({"spaces":[{"id":"r-1","name":"Team","members":[{"userId":"u1","name":)" + nameJson +
         R"(,"role":"owner"}]}]})";
}
std::string categoryBatch(int count) {
  std::string text = R"({"version":9,"changes":{"categories.upserts":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":"c)" + std::to_string(i) + R"(","name":"n","colorIndex":1})";
  }
  return text + "]}}";
}

// The resident memory of this process in bytes.
std::int64_t residentBytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
  }
  return 0;
}

// The most the kernel may hold for one loopback connection: what the receiving side's buffer may
// grow to plus what the sending side may queue. Bytes there were sent but never read, so a
// download that stops at its cap may still see this much more leave the server.
std::int64_t kernelSocketBufferBytes() {
  const auto largest = [](const char* path) -> std::int64_t {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 8 * 1024 * 1024;
    return file.readAll().simplified().split(' ').back().toLongLong();
  };
  return largest("/proc/sys/net/ipv4/tcp_rmem") + largest("/proc/sys/net/ipv4/tcp_wmem");
}

// Answers any request with a 200 image whose body never ends, as fast as the client takes it.
class EndlessDownloadServer : public QTcpServer {
 public:
  EndlessDownloadServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n") || socket->property("answering").toBool()) return;
          socket->setProperty("answering", true);
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
          feed(socket);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }
  std::int64_t sent = 0;

 private:
  void feed(QTcpSocket* socket) {
    const QByteArray chunk(256 * 1024, 'x');
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024) {
      socket->write(chunk);
      sent += chunk.size();
    }
  }
};

struct HostileAnswer {
  const char* name;
  std::string spaces;  // the answer of GET /spaces; empty: the team space with no members
  std::string exchange;  // the answer of the pull or push
  bool goodBoardStored;
  std::optional<std::int64_t> version;
  std::string logged;
};

class HostileServerTest : public testing::SignedInSyncTest, public ::testing::WithParamInterface<HostileAnswer> {
 protected:
  HostileServerTest() {
    spacesBox().put(Space({.id = kTeam, .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = kRemote}));
    // These answers are about what they hold, not how long they take: 25 MB of categories can
    // take the fake server longer than the usual request limit to send under the sanitizers.
    useServiceSettings(std::chrono::seconds(30));
  }
  // The first pass over the team space, as a start with a session runs it.
  void pass() {
    startWithSession();
    ASSERT_TRUE(waitFor([&] { return exchanges() > 0; }));
    ASSERT_TRUE(waitFor([&] { return container.read(syncControllerProvider).phase != SyncPhase::syncing; }));
  }
  std::size_t exchanges() const {
    return server.requestsTo("/sync/spaces/r-1/pull").size() + server.requestsTo("/sync/spaces/r-1/push").size();
  }
  // The answer of the exchange, whether it pulls or pushes.
  void answerExchangesWith(const std::string& body) {
    server.on("GET", "/sync/spaces/r-1/pull").body = body;
    server.on("POST", "/sync/spaces/r-1/push").body = body;
  }
  static std::optional<std::int64_t> storedVersion() {
    const store::Value value = uiStateBox()->getValue(syncVersionKey(kTeam));
    if (const std::int64_t* version = value.getIf<std::int64_t>()) return *version;
    return std::nullopt;
  }
};

TEST_P(HostileServerTest, SkipsWhatItCannotTakeStoresTheRestAndGoesOn) {
  const HostileAnswer& c = GetParam();
  server.on("GET", "/sync/spaces").body =
      c.spaces.empty() ? std::string(R"({"spaces":[{"id":"r-1","name":"Team","members":[]}]})") : c.spaces;
  answerExchangesWith(c.exchange);
  pass();
  EXPECT_EQ(boardsBox().get("good").has_value(), c.goodBoardStored);
  EXPECT_EQ(storedVersion(), c.version);
  EXPECT_THAT(log(), HasSubstr(c.logged));
  // Still running and answering: the next pass is an ordinary exchange.
  answerExchangesWith(R"({"version":20})");
  QCoro::waitFor(controller().syncNow());
  EXPECT_EQ(storedVersion(), 20);
}

const std::string kLongId(300, 'x');

void PrintTo(const HostileAnswer& answer, std::ostream* out) { *out << answer.name; }

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileServerTest,
    ::testing::Values(
        HostileAnswer{"DeepRecordBeforeAGoodOne", "",
                      R"({"version":5,"changes":{"boards.upserts":[{"id":"deep","name":)" + deeplyNested(100'000) +
                          R"(,"columns":[],"createdAt":"2026-01-02T10:00:00.000"},)" + boardText("good") + "]}}",
                      true, 5, "Konnte boards nicht übernehmen\nthe record is nested more than 64 levels deep"},
        HostileAnswer{"IdTooLongForAKeyBeforeAGoodRecordAndItsDelete", "",
                      R"({"version":6,"changes":{"boards.upserts":[)" + boardText(kLongId) + "," + boardText("good") +
                          R"(],"boards.deletes":[")" + kLongId + R"("]}})",
                      true, 6, "Konnte boards nicht übernehmen\nCaskError: Text key of 300 bytes is too long"},
        HostileAnswer{"DeepMemberNameInTheSpaceList", spaceListWithMemberName(deeplyNested(100'000)),
                      R"({"version":7,"changes":{"boards.upserts":[)" + boardText("good") + "]}}", true, 7,
                      "Konnte Mitglieder von Team nicht übernehmen"},
        HostileAnswer{"SixHundredThousandValidRecordsInOneBatch", "", categoryBatch(600'000), false, std::nullopt,
                      "the answer holds more than 2000000 values"}),
    [](const ::testing::TestParamInfo<HostileAnswer>& info) { return std::string(info.param.name); });

// A server that answers every watch at once, or answers each with something that is no batch.
class WatchPaceTest : public testing::SignedInSyncTest {
 protected:
  WatchPaceTest() {
    spacesBox().put(Space({.id = kTeam, .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = kRemote}));
    server.on("GET", "/sync/spaces").body = R"({"spaces":[{"id":"r-1","name":"Team","members":[]}]})";
    server.on("GET", "/sync/spaces/r-1/pull").body = R"({"version":1})";
    server.on("POST", "/sync/spaces/r-1/push").body = R"({"version":1})";
    useServiceSettings(std::chrono::milliseconds(1500), std::chrono::milliseconds(20));
  }
  std::size_t watches() const { return server.requestsTo("/sync/spaces/r-1/watch").size(); }
};

TEST_F(WatchPaceTest, WatchTurnsKeepASecondApartWhenTheServerAnswersAtOnce) {
  server.on("GET", "/sync/spaces/r-1/watch").body = R"({"version":1})";
  startWithSession();
  ASSERT_TRUE(waitFor([&] { return watches() > 0; }));
  QTest::qWait(2500);
  EXPECT_LE(watches(), 4u);
  EXPECT_GE(watches(), 2u);
}

TEST_F(WatchPaceTest, AWatchThatKeepsFailingTheSameWayIsLoggedOnceAMinuteWithoutItsStack) {
  server.on("GET", "/sync/spaces/r-1/watch").body = "<html>not a batch</html>";
  startWithSession();
  ASSERT_TRUE(waitFor([&] { return watches() >= 10; }));
  const std::string text = log();
  std::size_t lines = 0;
  for (std::size_t at = text.find("Lauschen fehlgeschlagen"); at != std::string::npos;
       at = text.find("Lauschen fehlgeschlagen", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u);
  EXPECT_THAT(text, ::testing::Not(HasSubstr("watchSpace")));  // no stack trace
}

TEST(HostileDownloadTest, AnEndlessDownloadEndsAtTheFileCapWithMemoryWithinASmallMultipleOfIt) {
  EndlessDownloadServer endless;
  SyncServerClient client(endless.address(), "token");
  const std::int64_t cap = client.limits().fileBytes;
  const std::int64_t before = residentBytes();
  std::int64_t peak = before;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentBytes()); });
  sampler.start(5);
  try {
    waitForTask(downloadServerFile(client, "/spaces/r-1/bilder/x", "Bild konnte nicht geladen werden"));
    FAIL() << "an endless download was taken";
  } catch (const SyncServerError& error) {
    EXPECT_EQ(error.message(), "Server answer too large.");
  }
  EXPECT_GE(endless.sent, cap);
  // Past the cap only what the server queues itself, the kernel buffers and one read chunk.
  EXPECT_LT(endless.sent, cap + kernelSocketBufferBytes() + 4 * 1024 * 1024) << "the download went on past its cap";
#ifndef __SANITIZE_ADDRESS__
  // The address sanitizer keeps freed blocks in its quarantine, so there the resident size says
  // nothing about what the reader holds; the bytes sent past the cap still do.
  EXPECT_LT(peak - before, 3 * cap);
#endif
}

}  // namespace
}  // namespace velmora
