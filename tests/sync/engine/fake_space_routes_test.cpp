// The fake sync server's space routes, which the sync tests play other members with: a fault
// here would make those tests pass or fail for the wrong reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTest>
#include <chrono>
#include <string>

#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::FakeSyncServer;
using testing::waitForTask;

// Sets records, faults and hold times directly on the fake server, then asks for them over HTTP
// with the program's own client. Answers are compared as whole JSON texts, so the order of keys
// and records counts as well as their values. The server is declared before the client because the
// client takes its address while the fixture is being built.
class FakeSpaceRoutesTest : public testing::TempDataFolderTest {
 protected:
  JsonObject get(const std::string& path) { return waitForTask(client.getJson(path)); }

  FakeSyncServer server;
  SyncServerClient client{server.syncAddress(), "token", SyncServerLimits{.request = 3s}};
};

TEST_F(FakeSpaceRoutesTest, PullAndPushAnswerWithTheChangesSinceTheGivenVersion) {
  server.space("r").upsert("boards", {{"id", "b1"}});
  server.space("r").upsert("tasks", {{"id", "t1"}});
  server.space("r").remove("boards", "b1");
  server.space("r").info = {{"name", "Team"}};

  // The three changes raise the version to 1, 2 and 3. Asked since 1, the answer leaves out the
  // upsert of b1 (version 1) and holds t1 (2) and the delete of b1 (3).
  EXPECT_EQ(get("/spaces/r/pull?since=1").dump(),
            R"({"changes":{"tasks.upserts":[{"id":"t1"}],"boards.deletes":["b1"]},"version":3})");
  EXPECT_EQ(get("/spaces").dump(), R"({"spaces":[{"name":"Team","id":"r"}]})");

  const Json pushed = waitForTask(client.postJson(
      "/spaces/r/push", {{"since", 3}, {"upserts", {{"tasks", {{{"id", "t2"}}}}}}, {"deletes", Json::object()}}));
  EXPECT_EQ(pushed.dump(), R"({"changes":{},"version":4})") << "no echo of the push by default";
  server.echoPushes = true;
  const Json echoed = waitForTask(client.postJson(
      "/spaces/r/push", {{"since", 4}, {"upserts", {{"tasks", {{{"id", "t3"}}}}}}, {"deletes", Json::object()}}));
  EXPECT_EQ(echoed.dump(), R"({"changes":{"tasks.upserts":[{"id":"t3"}]},"version":5})");
  EXPECT_EQ(server.space("r").ids("tasks"), (std::vector<std::string>{"t1", "t2", "t3"}));
}

TEST_F(FakeSpaceRoutesTest, AWatchIsHeldUntilAChangeOrItsHoldTimeEnds) {
  server.watchHold = 100ms;
  EXPECT_EQ(get("/spaces/r/watch?since=0").dump(), R"({"changes":{},"version":0})");

  server.watchHold = 20s;
  QCoro::Task<JsonObject> watch = client.getJson("/spaces/r/watch?since=0");
  // Counts the first watch as well, so the second has reached the server before n1 is stored. A
  // change stored earlier would be newer than version 0 already, and the watch would not need to
  // be held.
  ASSERT_TRUE(server.waitForRequests(2));
  server.space("r").upsert("nodes", {{"id", "n1"}});
  EXPECT_EQ(waitForTask(std::move(watch)).dump(), R"({"changes":{"nodes.upserts":[{"id":"n1"}]},"version":1})");
}

TEST_F(FakeSpaceRoutesTest, FaultsApplyPerRouteAndHeldRequestsCanBeAnsweredNewestFirst) {
  server.spaceFaults("pull").status = 500;
  EXPECT_THROW(get("/spaces/r/pull?since=0"), SyncServerError);
  server.spaceFaults("pull") = {.drop = true};
  EXPECT_THROW(get("/spaces/r/pull?since=0"), SyncServerError);
  server.spaceFaults("pull") = {};

  server.spaceFaults("push").held = true;
  QCoro::Task<JsonObject> first = client.postJson("/spaces/r/push", {{"since", 0}, {"upserts", {{"tasks", {{{"id", "a"}}}}}}});
  QCoro::Task<JsonObject> second = client.postJson("/spaces/r/push", {{"since", 0}, {"upserts", {{"tasks", {{{"id", "b"}}}}}}});
  // Both pushes must be held before the release, or the order of answering would prove nothing.
  // qWaitFor keeps the Qt event loop running meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldSpaceRequestCount() == 2; }, 5000));
  // Version 0 also shows that a held push has not been applied yet.
  EXPECT_EQ(get("/spaces/r/pull?since=0").dump(), R"({"changes":{},"version":0})") << "other routes still answer";
  server.releaseHeldSpaceRequests(/*newestFirst=*/true);
  waitForTask(std::move(first));
  waitForTask(std::move(second));
  // The ids come in the order the pushes were applied: b was sent second but released first.
  EXPECT_EQ(server.space("r").ids("tasks"), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace velmora
