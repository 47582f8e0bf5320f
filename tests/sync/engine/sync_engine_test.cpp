// The space sync engine on a real temporary profile against the fake sync server.
#include "app/sync/engine/sync_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/profile/profile_storage.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/data/store/cask.h"
#include "app/data/store/cask_error.h"
#include "app/platform/log_file.h"
#include "app/core/state_container.h"
#include "app/sync/engine/sync_engine_provider.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/service/sync_server_error.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FakeSyncServer;
using testing::waitForTask;

// Puts records into the boxes of an open profile, runs exchanges or hands in received batches, and
// checks what reached the fake server, what the boxes and ui_state hold and what the log says.
// sync() is a full exchange that pushes pending changes or else pulls; record() applies a batch
// such as a watch would bring. Snapshot, version, time and deletion notes lie in ui_state under
// keys of the local space id, while the server knows the space by its remote id. Tests with
// several rounds use new ids or profiles for each, because the server and the log live through the
// whole test.
constexpr const char* kTeam = "team-1";
constexpr const char* kRemote = "r-1";

Json boardJson(const std::string& id, const std::string& spaceId) {
  return {{"id", id}, {"name", "Board " + id}, {"columns", Json::array()}, {"createdAt", "2026-01-02T10:00:00.000"},
          {"spaceId", spaceId}};
}
// A task has no space id: the space of its board decides where it belongs. Nodes follow their
// brainstorm and labels their board in the same way.
Json taskJson(const std::string& id, const std::string& boardId, const std::string& title = "Task") {
  return {{"id", id}, {"title", title}, {"boardId", boardId}, {"columnId", "c1"}, {"createdAt", "2026-01-02T10:00:00.000"}};
}
Json brainstormJson(const std::string& id, const std::string& spaceId) {
  return {{"id", id}, {"name", "Idea " + id}, {"createdAt", "2026-01-02T10:00:00.000"}, {"spaceId", spaceId}};
}
Json nodeJson(const std::string& id, const std::string& brainstormId) {
  return {{"id", id}, {"label", "Node"}, {"x", 1}, {"y", 2}, {"mindmapId", brainstormId}};
}
Json eventJson(const std::string& id, const std::string& spaceId) {
  return {{"id", id}, {"title", "Event"}, {"startDate", "2026-01-05T00:00:00.000"},
          {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", spaceId}};
}
Json labelJson(const std::string& id, const std::string& boardId) {
  return {{"id", id}, {"name", "Label"}, {"colorIndex", 2}, {"colorValue", -1}, {"boardId", boardId}};
}

class SyncEngineTest : public testing::TempDataFolderTest {
 protected:
  SyncEngineTest() {
    openLogFile(dataFolder.path());
    openProfileStorage("p1");
    addTeamSpace(kTeam, kRemote);
  }
  // Ends the engine before the boxes it works on are closed.
  ~SyncEngineTest() override {
    engine->dispose();
    closeProfileStorage();
  }

  // A team space on the server: what this program takes out of it is noted for its pushes.
  static void addTeamSpace(const std::string& spaceId, const std::string& remoteId) {
    spacesBox().put(Space({.id = spaceId, .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = remoteId}));
  }
  // Another profile with the team space, and an engine for it.
  void switchProfile(const std::string& profileId, const std::string& remoteId) {
    // The order matters: the old engine ends before its boxes close, and the new one starts when
    // the other profile is open and has its space. The server keeps its spaces, so callers give
    // each profile its own remote id.
    engine->dispose();
    closeProfileStorage();
    openProfileStorage(profileId);
    addTeamSpace(kTeam, remoteId);
    engine = std::make_shared<SyncEngine>(StoreHandle{});
  }
  void restart(const std::string& profileId, const std::function<void()>& whileClosed = {}) {
    engine->dispose();
    closeProfileStorage();
    // Runs between closing and opening, when the profile's files are not in use; tests damage a
    // box file here.
    if (whileClosed) whileClosed();
    openProfileStorage(profileId);
    engine = std::make_shared<SyncEngine>(StoreHandle{});
  }
  static void putBoard(const Json& json) { boardsBox().put(boardFromJson(json)); }
  static void putTask(const Json& json) { tasksBox().put(taskFromJson(json)); }

  int sync() { return waitForTask(engine->syncSpace(client, kTeam, kRemote)); }
  // Takes the path of a batch that comes without a push, and gives the number of changes applied.
  int record(const Json& answer) { return waitForTask(engine->applyAndRecord(kTeam, parseChangeBatch(answer))); }
  // The push bodies that reached the fake.
  const std::vector<Json>& pushes() { return server.space(kRemote).pushes(); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  static std::optional<std::string> stored(const std::string& key) { return readText(*uiStateBox(), key); }
  // Byte position of the key's current frame in the ui_state file. New frames go to the end, so a
  // smaller offset means an earlier write. The key must exist, since the result of find is used
  // unchecked.
  static std::int64_t offsetOf(const std::string& key) {
    const store::KeyIndex& index = uiStateBox()->keyIndex();
    return index.frameOf(*index.find(key)).offset;
  }

  FakeSyncServer server;
  SyncServerClient client{server.syncAddress(), "token"};
  std::shared_ptr<SyncEngine> engine = std::make_shared<SyncEngine>(StoreHandle{});
};

TEST_F(SyncEngineTest, TheFirstExchangeSendsEveryRecordOfTheSpaceInTableOrderAndStoresItsKeysInOrder) {
  // Stored nearly in reverse of the table order, boards last, so the order of the push cannot come
  // from the order of the writes.
  categoriesBox().put(categoryFromJson({{"id", "c1"}, {"name", "Work"}, {"colorIndex", 3}}));
  labelsBox().put(labelFromJson(labelJson("l1", "b1")));
  nodesBox().put(nodeFromJson(nodeJson("n1", "s1")));
  eventsBox().put(eventFromJson(eventJson("e1", kTeam)));
  brainstormsBox().put(brainstormFromJson(brainstormJson("s1", kTeam)));
  putTask(taskJson("t1", "b1"));
  putBoard(boardJson("b1", kTeam));
  // Not of this space: a personal board with its task, and a personal event.
  putBoard(boardJson("bp", "personal"));
  putTask(taskJson("tp", "bp"));
  eventsBox().put(eventFromJson(eventJson("ep", "personal")));

  // The fake does not echo pushes by default, so nothing comes back to apply.
  EXPECT_EQ(sync(), 0);

  ASSERT_EQ(pushes().size(), 1u);
  const Json& body = pushes()[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("since", "upserts", "deletes"));
  EXPECT_EQ(body["since"], 0);
  EXPECT_EQ(body["deletes"], Json::object());
  std::vector<std::string> entities;
  for (const auto& [entity, records] : body["upserts"].items()) {
    entities.push_back(entity);
    // One record per entity also shows that the personal board bp, its task tp and the event ep
    // stayed out.
    EXPECT_EQ(records.size(), 1u) << entity;
  }
  // Folders are missing here since the space has none and the push names just the entities with
  // changes; the snapshot below names them even so.
  EXPECT_THAT(entities, ElementsAre("boards", "tasks", "brainstorms", "events", "nodes", "labels", "categories"));
  EXPECT_EQ(body["upserts"]["labels"][0].dump(),
            R"({"id":"l1","name":"Label","colorIndex":2,"colorValue":-1,"boardId":"b1"})");
  EXPECT_EQ(body["upserts"]["categories"][0].dump(), R"({"id":"c1","name":"Work","colorIndex":3})");

  EXPECT_EQ(waitForTask(engine->syncSpace(client, kTeam, kRemote)), 0);
  EXPECT_EQ(pushes().size(), 1u) << "nothing changed, so the second exchange only pulls";
  std::vector<std::string> snapshotEntities;
  const Json snapshot = Json::parse(*stored(syncSnapshotKey(kTeam)));
  for (const auto& [entity, records] : snapshot.items()) {
    snapshotEntities.push_back(entity);
  }
  EXPECT_THAT(snapshotEntities, ElementsAre("boards", "tasks", "brainstorms", "folders", "events", "nodes", "labels",
                                            "categories"))
      << "every entity, the empty folders too";
  // The version must not be on disk before the snapshot it belongs to. After a stop between the
  // two writes an older version merely asks for the same changes once more, whereas a newer one
  // would skip them.
  EXPECT_LT(offsetOf(syncSnapshotKey(kTeam)), offsetOf(syncVersionKey(kTeam)));
  EXPECT_LT(offsetOf(syncVersionKey(kTeam)), offsetOf(syncAtKey(kTeam)));
  EXPECT_EQ(engine->readSyncVersion(kTeam), server.space(kRemote).version());
}

TEST_F(SyncEngineTest, DeletingABoardLocallySendsTheDeletesOfItsTasksAndLabels) {
  putBoard(boardJson("b1", kTeam));
  putTask(taskJson("t1", "b1"));
  putTask(taskJson("t2", "b1"));
  labelsBox().put(labelFromJson(labelJson("l1", "b1")));
  // Brings the records into the snapshot; a record that was never sent would need no delete.
  sync();

  boardsBox().remove("b1");
  sync();

  ASSERT_EQ(pushes().size(), 2u);
  EXPECT_EQ(pushes()[1]["upserts"], Json::object());
  // Removing the board takes its tasks and label with it, and the deletes follow the table order:
  // boards, tasks, labels.
  EXPECT_EQ(pushes()[1]["deletes"].dump(), R"({"boards":["b1"],"tasks":["t1","t2"],"labels":["l1"]})");
}

TEST_F(SyncEngineTest, AReceivedBatchAppliesUpsertsBeforeDeletesAndSkipsWhatItCannotRead) {
  brainstormsBox().put(brainstormFromJson(brainstormJson("s1", kTeam)));
  nodesBox().put(nodeFromJson(nodeJson("n1", "s1")));

  // The deletes stand before the upserts in the text, and b1 is in both. Upserts run first, so b1
  // ends up deleted; in the order of the text it would stay. The task named broken lacks the
  // fields of a task and is logged and passed over without stopping t1 after it.
  const int applied = record({{"changes",
                               {{"boards.deletes", {"b1"}},
                                {"brainstorms.deletes", {"s1"}},
                                {"boards.upserts", {boardJson("b1", "elsewhere"), boardJson("b2", "elsewhere")}},
                                {"tasks.upserts", {{{"id", "broken"}}, taskJson("t1", "b2")}},
                                {"gadgets.upserts", {{{"id", "g"}}}},
                                {"events.deletes", {"never-here"}}}},
                              {"version", 4}});

  // b1 and b2 stored (b1 then deleted), t1, the unknown entity, and the three deletes.
  EXPECT_EQ(applied, 7);
  EXPECT_FALSE(boardsBox().get("b1"));
  ASSERT_TRUE(boardsBox().get("b2"));
  EXPECT_EQ(boardsBox().get("b2")->spaceId(), kTeam) << "received boards take the local space id";
  EXPECT_TRUE(tasksBox().get("t1"));
  EXPECT_TRUE(nodesBox().get("n1")) << "a brainstorm delete leaves its nodes";
  EXPECT_THAT(log(), HasSubstr("Konnte tasks nicht übernehmen"));
  EXPECT_EQ(engine->readSyncVersion(kTeam), 4);

  // The applied records are in the snapshot, so they are not sent back: the next exchange pulls.
  sync();
  // The node n1 is still in its box but without its brainstorm it is part of no space, so it is
  // not sent either. The message reads the first push just when the check fails, that is, when
  // there is one.
  EXPECT_TRUE(pushes().empty()) << pushes()[0].dump();
}

TEST_F(SyncEngineTest, AnEmptyBatchStoresVersionAndTimeButNoSnapshotAndAJoinStoresNoTime) {
  // A batch may lack its changes altogether; the version and the time still move on.
  EXPECT_EQ(record({{"version", 3}}), 0);
  EXPECT_FALSE(stored(syncSnapshotKey(kTeam)));
  EXPECT_EQ(engine->readSyncVersion(kTeam), 3);
  EXPECT_TRUE(stored(syncAtKey(kTeam)));

  server.space("r-2").upsert("boards", boardJson("b9", "theirs"));
  // The pull of a join writes under the new local id: the board's own space id, theirs, is
  // replaced by team-2. The one upsert on the server makes the version 1.
  EXPECT_EQ(waitForTask(engine->initialPull(client, "team-2", "r-2")), 1);
  EXPECT_EQ(boardsBox().get("b9")->spaceId(), "team-2");
  EXPECT_TRUE(stored(syncSnapshotKey("team-2")));
  EXPECT_EQ(engine->readSyncVersion("team-2"), 1);
  EXPECT_FALSE(stored(syncAtKey("team-2")));
}

TEST_F(SyncEngineTest, AFailedExchangeStoresNothingAndTheChangesAreFoundAgain) {
  // Stays unsent through all four failures below, since the cases share one profile.
  putBoard(boardJson("b1", kTeam));
  const std::string pushPath = std::string("/sync/spaces/") + kRemote + "/push";
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* error;
  };
  // The scripted answers come last: a script takes the route from the fake's spaces for good.
  const Case cases[] = {
      {"500", [&] { server.spaceFaults("push").status = 500; }, "Server error"},
      {"dropped", [&] { server.spaceFaults("push").drop = true; }, "Server not reachable."},
      {"no version", [&] { server.on("POST", pushPath).body = R"({"changes":{}})"; }, "no \"version\""},
      {"version as text", [&] { server.on("POST", pushPath).body = R"({"version":"2"})"; }, "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fault();
    try {
      sync();
      // Reached when no exception came; without it a case that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "the exchange succeeded";
    } catch (const std::exception& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.error));
    }
    // A snapshot stored here would count b1 as sent, and a version would count an answer as
    // received that never came whole.
    EXPECT_FALSE(stored(syncSnapshotKey(kTeam)));
    EXPECT_FALSE(stored(syncVersionKey(kTeam)));
    // Clears the two faults of the space route; the scripted answers are not touched by this.
    server.spaceFaults("push") = {};
  }
  EXPECT_TRUE(boardsBox().get("b1")) << "nothing local is lost";
  EXPECT_THAT(server.requestsTo(pushPath).back().body, HasSubstr(R"("id":"b1")")) << "the last exchange still sends it";
}

TEST_F(SyncEngineTest, ABoxThatFailsEndsTheApplyBeforeTheVersionMovesOn) {
  // Makes the write itself fail. Other than a record that cannot be read, which is skipped, a
  // failing box must end the whole batch.
  tasksBox().box().close();
  EXPECT_THROW(record({{"changes", {{"tasks.upserts", {taskJson("t1", "b1")}}}}, {"version", 5}}), store::CaskError);
  EXPECT_EQ(engine->readSyncVersion(kTeam), 0) << "the task would never be asked for again";
}

// An edit made while the push waits at the server must reach the server with the next exchange,
// and nothing that was not edited is sent twice.
TEST_F(SyncEngineTest, AnEditMadeWhileThePushWaitsIsSentByTheNextExchange) {
  struct Case {
    const char* name;
    bool echo;
    bool otherMemberMeanwhile;
  };
  const Case cases[] = {{"no other change", false, false},
                        {"a batch of other records in between", false, true},
                        {"the pushed record echoed back", true, false}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round has its own space, board and task, so that the count of pushes starts at zero and
    // records of the rounds before do not mix in.
    const std::string remote = "remote-" + std::to_string(++round);
    const std::string space = "space-" + std::to_string(round);
    const std::string board = "b" + std::to_string(round);
    const std::string task = "t" + std::to_string(round);
    putBoard(boardJson(board, space));
    putTask(taskJson(task, board, "v1"));
    // First push, with the text v1; it puts the board and the task into the snapshot.
    waitForTask(engine->syncSpace(client, space, remote));
    server.echoPushes = c.echo;

    putTask(taskJson(task, board, "v2"));
    server.spaceFaults("push").held = true;
    // Starts the exchange without waiting for it. Its body with v2 is fixed before v3 is stored,
    // which the wait for the held request makes sure of.
    QCoro::Task<int> exchange = engine->syncSpace(client, space, remote);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldSpaceRequestCount() == 1; }, 5000));
    putTask(taskJson(task, board, "v3"));
    std::optional<QCoro::Task<int>> inBetween;
    if (c.otherMemberMeanwhile) {
      server.space(remote).upsert("tasks", taskJson("other-" + task, board, "theirs"));
      // Hands in the other member's record as a watch would, while the exchange is still open. It
      // must queue behind the exchange, since both change the same snapshot and version.
      inBetween.emplace(engine->applyAndRecord(
          space, parseChangeBatch(server.space(remote).batchSince(engine->readSyncVersion(space)))));
      EXPECT_FALSE(tasksBox().get("other-" + task)) << "a batch waits for the running exchange";
    }
    // Turned off before the release, so that the next exchange of this round is answered at once.
    server.spaceFaults("push").held = false;
    server.releaseHeldSpaceRequests();
    waitForTask(std::move(exchange));
    if (inBetween) waitForTask(std::move(*inBetween));
    // In the echo case the answer carries v2, older than the box; applying it would undo v3.
    EXPECT_EQ(tasksBox().get(task)->title(), "v3") << "the unsent edit stays";

    waitForTask(engine->syncSpace(client, space, remote));
    const std::vector<Json>& sent = server.space(remote).pushes();
    // One push each for v1, v2 and v3. The snapshot must have taken v2, the text that was sent,
    // and not v3 from the box, or the third push would not happen.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]["upserts"].size(), 1u) << sent[2].dump();
    // Neither the board nor the other member's task goes along, since the snapshot already holds
    // both.
    ASSERT_EQ(sent[2]["upserts"]["tasks"].size(), 1u) << sent[2].dump();
    EXPECT_EQ(sent[2]["upserts"]["tasks"][0]["title"], "v3");
    EXPECT_EQ(server.space(remote).record("tasks", task).value()["title"], "v3");
    if (c.otherMemberMeanwhile) {
      EXPECT_TRUE(tasksBox().get("other-" + task));
    }
  }
}

TEST_F(SyncEngineTest, ABatchChangesNothingOfAnotherSpace) {
  putBoard(boardJson("bp", "personal"));
  putTask(taskJson("tp", "bp", "mine"));
  eventsBox().put(eventFromJson(eventJson("ep", "personal")));
  // The text of the whole personal space, so that any change to one of its records shows up, not
  // just the ones looked at below.
  const std::string before = engine->fingerprintSpace("personal").toJsonText();

  // Tries each way into a foreign space: overwriting its board, pulling its task onto a team
  // board, adding a task to its board, and deleting its event and its board. None counts as
  // applied.
  const int applied = record({{"changes",
                               {{"boards.upserts", {boardJson("bp", "x")}},
                                {"tasks.upserts", {taskJson("tp", "b-team", "theirs"), taskJson("t-new", "bp")}},
                                {"events.deletes", {"ep"}},
                                {"boards.deletes", {"bp"}}}},
                              {"version", 2}});

  EXPECT_EQ(applied, 0);
  EXPECT_EQ(engine->fingerprintSpace("personal").toJsonText(), before);
  EXPECT_FALSE(tasksBox().get("t-new"));
  EXPECT_THAT(log(), HasSubstr("Nicht übernommen: boards bp gehört zu einem anderen Space"));
  EXPECT_THAT(log(), HasSubstr("Nicht gelöscht: events ep gehört zu einem anderen Space"));
}

TEST_F(SyncEngineTest, RecordsThatABoxRepairLostAreFetchedAgainNotDeleted) {
  putBoard(boardJson("b1", kTeam));
  putTask(taskJson("t1", "b1"));
  putTask(taskJson("t2", "b1"));
  sync();
  // The box loses t2 (past the program's record of deletions) and is repaired at the next start.
  tasksBox().box().deleteKey("t2");
  closeProfileStorage();
  {
    std::ofstream tasksFile(profileFolderPath("p1") + "/tasks.cask", std::ios::app | std::ios::binary);
    // Bytes that do not form a valid frame make the next opening repair the file, which
    // recoveredAtOpen reports.
    tasksFile << "\x07garbage";
  }
  openProfileStorage("p1");
  engine = std::make_shared<SyncEngine>(StoreHandle{});
  ASSERT_TRUE(tasksBox().box().recoveredAtOpen());
  // A true local change beside the loss: it must still be pushed while t2 is fetched back.
  putTask(taskJson("t3", "b1"));

  sync();
  sync();

  EXPECT_TRUE(tasksBox().get("t2"));
  for (const Json& push : pushes()) EXPECT_THAT(push["deletes"].dump(), Not(HasSubstr("t2")));
  EXPECT_TRUE(server.space(kRemote).record("tasks", "t3"));
  const std::string text = log();
  // The first and the last place of the text are the same when it occurs no more than once; the
  // next check shows that it does occur.
  EXPECT_EQ(text.find("Einträge fehlen ohne Löschvermerk"), text.rfind("Einträge fehlen ohne Löschvermerk"))
      << "warned once";
  EXPECT_THAT(text, HasSubstr("WARN  Einträge fehlen ohne Löschvermerk: team-1 holt alle Einträge neu, statt tasks "
                              "als gelöscht zu senden"));
}

// A tasks.cask that lost records while the program was closed opens as a sound box; without a
// note of deletion, its missing tasks are fetched again instead of deleted for every member.
TEST_F(SyncEngineTest, ATasksFileThatLostRecordsPushesNoDeleteAndGetsThemBackByAFullPull) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const std::string& file, std::uintmax_t fourthFrame)> damage;
    std::size_t left;
  };
  const Case cases[] = {
      {"emptied", [](const std::string& file, std::uintmax_t) { fs::resize_file(file, 0); }, 0},
      {"cut at a frame end after 3 tasks",
       [](const std::string& file, std::uintmax_t fourthFrame) { fs::resize_file(file, fourthFrame); }, 3},
      {"deleted", [](const std::string& file, std::uintmax_t) { fs::remove(file); }, 0},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string profile = "lost-" + std::to_string(++round);
    const std::string remote = "r-lost-" + std::to_string(round);
    switchProfile(profile, remote);
    putBoard(boardJson("b1", kTeam));
    // The ids run from t100 to t119 in the order of writing, which makes t103 the fourth task in
    // the file.
    for (int i = 0; i < 20; ++i) putTask(taskJson("t" + std::to_string(100 + i), "b1"));
    // Cutting the file where t103 begins leaves three whole frames: t100, t101 and t102. The
    // offset has to be read now, as the damage is done while the box is closed.
    const auto fourthFrame = static_cast<std::uintmax_t>(
        tasksBox().box().keyIndex().frameOf(*tasksBox().box().keyIndex().find("t103")).offset);
    waitForTask(engine->syncSpace(client, kTeam, remote));
    ASSERT_EQ(server.space(remote).ids("tasks").size(), 20u);

    restart(profile, [&] { c.damage(profileFolderPath(profile) + "/tasks.cask", fourthFrame); });
    ASSERT_EQ(tasksBox().values().size(), c.left);
    // No repair gives the loss away here, so the engine can notice it just from tasks that are in
    // the snapshot, missing in the box and without a note.
    ASSERT_FALSE(tasksBox().box().recoveredAtOpen()) << "the file looks sound";
    // Two exchanges, so that a delete or a second warning that came one exchange late would be
    // seen too.
    waitForTask(engine->syncSpace(client, kTeam, remote));
    waitForTask(engine->syncSpace(client, kTeam, remote));

    EXPECT_EQ(server.space(remote).ids("tasks").size(), 20u);
    EXPECT_EQ(tasksBox().values().size(), 20u);
    for (const Json& push : server.space(remote).pushes()) EXPECT_EQ(push["deletes"], Json::object());
    const std::string text = log();
    std::size_t warnings = 0;
    for (std::size_t at = text.find("Einträge fehlen"); at != std::string::npos; at = text.find("Einträge fehlen", at + 1)) {
      ++warnings;
    }
    // The log goes on over the rounds, so the count must be 1, 2 and 3 after them.
    EXPECT_EQ(warnings, static_cast<std::size_t>(round)) << "one WARN line per damaged start";
  }
}

// Deleting, moving out of the space and the cascades of both are noted, pushed once, and the
// note goes when the server has them.
TEST_F(SyncEngineTest, WhatThisProgramTakesOutOfTheSpaceIsPushedAsDeletedForEveryMember) {
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* deletes;
  };
  // Each change starts from a profile of its own with the same records. Moving something to the
  // personal space counts as a delete for the team, as the other members lose it just the same.
  const Case cases[] = {
      {"a task removed", [] { tasksBox().remove("t1"); }, R"({"tasks":["t1"]})"},
      {"a board removed", [] { boardsBox().remove("b1"); }, R"({"boards":["b1"],"tasks":["t1"],"labels":["l1"]})"},
      {"a board moved to the personal space", [] { putBoard(boardJson("b1", "personal")); },
       R"({"boards":["b1"],"tasks":["t1"],"labels":["l1"]})"},
      {"a task moved onto a personal board", [] { putTask(taskJson("t1", "bp")); }, R"({"tasks":["t1"]})"},
      {"a brainstorm removed", [] { brainstormsBox().remove("s1"); }, R"({"brainstorms":["s1"],"nodes":["n1"]})"},
      {"a category removed", [] { categoriesBox().remove("c1"); }, R"({"categories":["c1"]})"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string remote = "r-taken-" + std::to_string(++round);
    switchProfile("taken-" + std::to_string(round), remote);
    putBoard(boardJson("b1", kTeam));
    putBoard(boardJson("bp", "personal"));
    putTask(taskJson("t1", "b1"));
    labelsBox().put(labelFromJson(labelJson("l1", "b1")));
    brainstormsBox().put(brainstormFromJson(brainstormJson("s1", kTeam)));
    nodesBox().put(nodeFromJson(nodeJson("n1", "s1")));
    categoriesBox().put(categoryFromJson({{"id", "c1"}, {"name", "Work"}, {"colorIndex", 3}}));
    waitForTask(engine->syncSpace(client, kTeam, remote));

    c.change();
    // The note is written with the change itself, before an exchange runs, so it is there even if
    // the program ends now.
    EXPECT_TRUE(stored(syncDeletedKey(kTeam)));
    waitForTask(engine->syncSpace(client, kTeam, remote));
    waitForTask(engine->syncSpace(client, kTeam, remote));

    const std::vector<Json>& sent = server.space(remote).pushes();
    // The first exchange and the one that carried the deletes; the third had nothing left to push.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["deletes"].dump(), c.deletes);
    EXPECT_FALSE(stored(syncDeletedKey(kTeam))) << "the answered push took the note along";
  }
}

// A record that comes back into the space before the pass (an undo, a redo) withdraws the note
// of its deletion: the pass deletes nothing of it, even when the box lost it again meanwhile.
TEST_F(SyncEngineTest, ARecordThatComesBackWithdrawsItsNoteAndIsNotDeleted) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a task removed and put back", [] { tasksBox().remove("t1"); putTask(taskJson("t1", "b1")); }},
      {"a task moved onto a personal board and back",
       [] { putTask(taskJson("t1", "bp")); putTask(taskJson("t1", "b1")); }},
  };
  int round = 0;
  for (const auto& [name, takeOutAndBack] : cases) {
    SCOPED_TRACE(name);
    const std::string remote = "r-back-" + std::to_string(++round);
    switchProfile("back-" + std::to_string(round), remote);
    putBoard(boardJson("b1", kTeam));
    putBoard(boardJson("bp", "personal"));
    putTask(taskJson("t1", "b1"));
    waitForTask(engine->syncSpace(client, kTeam, remote));

    takeOutAndBack();
    // Putting the task back must remove the note at once. If it stayed, the loss simulated next
    // would look like a wanted delete and be pushed to every member.
    EXPECT_FALSE(stored(syncDeletedKey(kTeam)));
    tasksBox().box().deleteKey("t1");  // the box loses it, as a file cut short would
    // Now t1 is in the snapshot, missing in the box and without a note, so it counts as lost and
    // is fetched again.
    waitForTask(engine->syncSpace(client, kTeam, remote));

    for (const Json& push : server.space(remote).pushes()) EXPECT_FALSE(push["deletes"].contains("tasks"));
    EXPECT_TRUE(server.space(remote).record("tasks", "t1"));
    EXPECT_TRUE(tasksBox().get("t1")) << "fetched back from the server";
  }
}

TEST_F(SyncEngineTest, ANoteOutlivesARestartAndAFailedPushAndReceivedDeletesAreNotNoted) {
  putBoard(boardJson("b1", kTeam));
  putTask(taskJson("t1", "b1"));
  putTask(taskJson("t2", "b1"));
  sync();

  tasksBox().remove("t1");
  EXPECT_EQ(stored(syncDeletedKey(kTeam)), R"({"tasks":["t1"]})");
  restart("p1");
  // Carries the server's current version, because a batch older than the stored one would be
  // dropped unread.
  record({{"changes", {{"tasks.deletes", {"t2"}}}}, {"version", server.space(kRemote).version()}});
  EXPECT_FALSE(tasksBox().get("t2"));
  EXPECT_EQ(stored(syncDeletedKey(kTeam)), R"({"tasks":["t1"]})") << "the server's delete is not sent back";

  server.spaceFaults("push").status = 500;
  // The note may go when the server has answered the push, not when it is sent; a failed push
  // needs it again.
  EXPECT_THROW(sync(), SyncServerError);
  EXPECT_EQ(stored(syncDeletedKey(kTeam)), R"({"tasks":["t1"]})");
  server.spaceFaults("push") = {};
  sync();
  // Holds t1 alone: t2 left through a received batch and needs no delete of its own.
  EXPECT_EQ(pushes().back()["deletes"].dump(), R"({"tasks":["t1"]})");
  EXPECT_FALSE(stored(syncDeletedKey(kTeam)));
  EXPECT_FALSE(server.space(kRemote).record("tasks", "t1"));
}

// Every team space holds every category: one that a member of one space deleted leaves the others
// too, instead of coming back from them.
TEST_F(SyncEngineTest, ACategoryThatOneSpacesServerDeletedIsDeletedInTheOtherSpaces) {
  // A second team space in the same profile; both share the one categories box.
  addTeamSpace("team-2", "r-2");
  categoriesBox().put(categoryFromJson({{"id", "c1"}, {"name", "Work"}, {"colorIndex", 3}}));
  // Both servers hold c1 after these two exchanges.
  sync();
  waitForTask(engine->syncSpace(client, "team-2", "r-2"));
  ASSERT_TRUE(server.space("r-2").record("categories", "c1"));

  record({{"changes", {{"categories.deletes", {"c1"}}}}, {"version", server.space(kRemote).version()}});
  EXPECT_FALSE(stored(syncDeletedKey(kTeam)));
  // For team-2 the category was removed here, so its server has to be told. Without a note for
  // this space c1 would count as lost and be fetched back.
  waitForTask(engine->syncSpace(client, "team-2", "r-2"));

  EXPECT_FALSE(server.space("r-2").record("categories", "c1"));
  EXPECT_FALSE(categoriesBox().get("c1"));
}

// A watch answer that arrives after a newer exchange has finished carries older records.
TEST_F(SyncEngineTest, ABatchOlderThanTheStoredVersionChangesNothing) {
  putBoard(boardJson("b1", kTeam));
  putTask(taskJson("t1", "b1", "sent"));
  sync();
  // Raises the stored version to 7 with no changes, as a newer exchange would have done.
  record({{"version", 7}});
  // Differs from the snapshot, so an old batch that got through would overwrite an edit nobody
  // else has yet.
  putTask(taskJson("t1", "b1", "unsent"));
  const std::optional<std::string> snapshot = stored(syncSnapshotKey(kTeam));

  // Version 5 is below the stored 7, so the batch is dropped as a whole, upserts and deletes
  // alike.
  EXPECT_EQ(record({{"changes", {{"tasks.upserts", {taskJson("t1", "b1", "old"), taskJson("t9", "b1")}},
                                 {"boards.deletes", {"b1"}}}},
                    {"version", 5}}),
            0);

  EXPECT_EQ(tasksBox().get("t1")->title(), "unsent");
  EXPECT_FALSE(tasksBox().get("t9"));
  EXPECT_TRUE(boardsBox().get("b1"));
  EXPECT_EQ(stored(syncSnapshotKey(kTeam)), snapshot);
  EXPECT_EQ(engine->readSyncVersion(kTeam), 7);
  EXPECT_THAT(log(), HasSubstr("INFO  Überholte Änderungen für team-1 verworfen (Version 5, gespeichert 7)"));
  EXPECT_EQ(record({{"version", 7}}), 0) << "the same version still counts";
  EXPECT_EQ(engine->readSyncVersion(kTeam), 7);
}

TEST_F(SyncEngineTest, AnAnswerThatArrivesAfterTheProfileClosedStoresNothing) {
  // Supplies the engine through its provider instead of the fixture's own, so that it depends on
  // the storage generation.
  StateContainer container;
  putBoard(boardJson("b1", kTeam));
  server.spaceFaults("push").held = true;
  QCoro::Task<int> exchange = container.read(syncEngineProvider)->syncSpace(client, kTeam, kRemote);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldSpaceRequestCount() == 1; }, 5000));

  // Signals a change of the storage while the fixture's boxes in fact stay open; a record stored
  // by the late answer would therefore be seen below.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  // Gives the answer something to store: without b2 the check on the boxes would pass for any
  // engine.
  server.space(kRemote).upsert("boards", boardJson("b2", "x"));
  server.spaceFaults("push").held = false;
  server.releaseHeldSpaceRequests();

  // The exchange ends with nothing applied rather than with an exception.
  EXPECT_EQ(waitForTask(std::move(exchange)), 0);
  EXPECT_FALSE(boardsBox().get("b2"));
  EXPECT_FALSE(stored(syncSnapshotKey(kTeam)));
  EXPECT_FALSE(stored(syncVersionKey(kTeam)));
}

TEST_F(SyncEngineTest, ASpaceAtItsRecordCapTakesChangesToItsRecordsButNoNewOnes) {
  // The cap is counted against the snapshot handed in, so it can be filled in memory without
  // storing as many records in the boxes.
  Fingerprint snapshot;
  RecordTexts& categories = snapshot.of("categories");
  for (std::size_t i = 0; i < SyncEngine::kMaxSpaceRecords; ++i) {
    categories.set("c" + std::to_string(i), R"({"id":"c)" + std::to_string(i) + R"(","name":"n","colorIndex":1})");
  }
  const ChangeBatch batch = parseChangeBatch(Json::parse(R"({"version": 4, "changes": {
      "categories.upserts": [{"id": "c7", "name": "Renamed", "colorIndex": 2}, {"id": "new", "name": "New", "colorIndex": 1}],
      "boards.upserts": [)" + boardJson("b-new", kTeam).dump() + "]}}"));
  // Only c7 is in the snapshot already and may change. The new category and the board would go
  // past the cap, which gives the 2 in the log line.
  EXPECT_EQ(engine->applyChangeBatch(kTeam, batch, snapshot), 1);
  EXPECT_EQ(categoriesBox().get("c7")->name(), "Renamed");
  EXPECT_FALSE(categoriesBox().get("new"));
  EXPECT_FALSE(boardsBox().get("b-new"));
  EXPECT_TRUE(engine->passedRecordCap(kTeam));
  EXPECT_THAT(log(), HasSubstr("WARN  Space team-1 hält mehr als 100000 Einträge: 2 weitere vom Server nicht übernommen"));

  // Below the cap again, new records are taken.
  categories.erase("c1");
  categories.erase("c2");
  // Two records fewer leave room for exactly the category and the board. The renamed c7 now
  // arrives as it already is and is not counted, hence 2 and not 3.
  EXPECT_EQ(engine->applyChangeBatch(kTeam, batch, snapshot), 2);
  EXPECT_FALSE(engine->passedRecordCap(kTeam));
}

TEST_F(SyncEngineTest, ARemoteIdReachesTheServerAsOneSegment) {
  int round = 0;
  for (const std::string remote : {"a/b?c#d", "v1.2", "50% off"}) {
    SCOPED_TRACE(remote);
    const std::string n = std::to_string(++round);
    // The fake keeps the space under the plain id, so the one applied board shows that the id was
    // escaped on the way out and read back whole.
    server.space(remote).upsert("boards", boardJson("b-" + n, "x"));
    EXPECT_EQ(waitForTask(engine->initialPull(client, "local-" + n, remote)), 1) << server.requests().back().rawPath;
  }
  const std::size_t sent = server.requests().size();
  // A path segment of two dots would be resolved away, so the engine refuses the id before a
  // request goes out; the unchanged count below shows it.
  EXPECT_THROW(waitForTask(engine->syncSpace(client, kTeam, "..")), std::invalid_argument);
  EXPECT_EQ(server.requests().size(), sent);
}

}  // namespace
}  // namespace velmora
