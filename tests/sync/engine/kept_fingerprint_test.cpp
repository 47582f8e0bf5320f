// The fingerprint and diff that the sync engine keeps between exchanges, against the ones read
// in full from the boxes and the stored snapshot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/data/profile/profile_storage.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/deletion_notes.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/data/store/box_file.h"
#include "app/data/store/write_journal.h"
#include "app/platform/log_file.h"
#include "app/sync/engine/space_diff.h"
#include "app/sync/engine/stored_snapshot.h"
#include "app/sync/engine/sync_engine.h"
#include "app/model/service/sync_server_client.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
// Named apart: this file shares a unity batch with the engine's other tests and their helpers.
namespace kept_fingerprint {
namespace {

using Json = nlohmann::ordered_json;
using testing::FakeSyncServer;
using testing::waitForTask;

// Changes the boxes of an open profile step by step and after each step compares the engine's
// pendingDiff with a diff built from a full reading of the boxes, the stored snapshot and the
// deletion notes. Some tests change records directly, others run exchanges with the fake server or
// rewrite the snapshot in ui_state. The boxes are reached through free functions and belong to the
// profile that is open, so the engine, the helpers and the test bodies work on the same data.
// Steps in a list build on each other and must keep their order.
constexpr const char* kTeam = "team-1";
constexpr const char* kRemote = "r-1";
// One fixed time gives a record built twice the same text, which the step that stores the same
// card again relies on.
constexpr const char* kCreated = "2026-01-02T10:00:00.000";

Board board(const std::string& id, const std::string& spaceId) {
  return boardFromJson({{"id", id}, {"name", "Board " + id}, {"columns", Json::array()}, {"createdAt", kCreated},
                        {"spaceId", spaceId}});
}
// A task names a board and no space, so it belongs to the space its board is in. Moving the board
// moves the task without a write to the task's own box.
Task task(const std::string& id, const std::string& boardId, const std::string& title = "Task") {
  return taskFromJson(
      {{"id", id}, {"title", title}, {"boardId", boardId}, {"columnId", "c1"}, {"createdAt", kCreated}});
}
Brainstorm brainstorm(const std::string& id, const std::string& spaceId) {
  return brainstormFromJson({{"id", id}, {"name", "Idea " + id}, {"createdAt", kCreated}, {"spaceId", spaceId}});
}
// Like a task through its board, a node belongs to a space through its brainstorm, named in
// mindmapId.
MindMapNode node(const std::string& id, const std::string& brainstormId, const std::string& label = "Node") {
  return nodeFromJson({{"id", id}, {"label", label}, {"x", 1}, {"y", 2}, {"mindmapId", brainstormId}});
}
Event event(const std::string& id, const std::string& spaceId, const std::string& title = "Event") {
  return eventFromJson({{"id", id}, {"title", title}, {"startDate", "2026-01-05T00:00:00.000"},
                        {"endDate", "2026-01-05T00:00:00.000"}, {"spaceId", spaceId}});
}
Label label(const std::string& id, const std::string& boardId) {
  return labelFromJson({{"id", id}, {"name", "Label"}, {"colorIndex", 2}, {"colorValue", -1}, {"boardId", boardId}});
}
Folder folder(const std::string& id, const std::string& spaceId) {
  return folderFromJson({{"id", id}, {"name", "Folder " + id}, {"createdAt", kCreated}, {"spaceId", spaceId}});
}

class KeptFingerprintTest : public testing::TempDataFolderTest {
 protected:
  // The engine member is already built when this body runs, before the profile is open; it is
  // first asked for a diff after that. The remote id makes the space one whose removed records are
  // noted for the next push.
  KeptFingerprintTest() {
    openLogFile(dataFolder.path());
    openProfileStorage("p1");
    spacesBox().put(Space({.id = kTeam, .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = kRemote}));
  }
  // The engine is ended while its boxes are still open, and the storage closes after it.
  ~KeptFingerprintTest() override {
    engine->dispose();
    closeProfileStorage();
  }

  // What an exchange would send, worked out from scratch.
  SpaceDiff diffInFull() const {
    // Reads all three inputs again at each call: the records now in the boxes, the snapshot of the
    // last exchange and the notes of what was deleted on purpose.
    return diffSpace(engine->fingerprintSpace(kTeam), engine->loadSyncSnapshot(kTeam), deletion_notes::read(kTeam));
  }
  // The kept diff equals the one from scratch, entity order, record order and texts included.
  void expectKeptDiffIsFull(const std::string& step) {
    // The kept diff is asked for first, so that the full reading below cannot prepare anything for
    // it.
    const SpaceDiff kept = engine->pendingDiff(kTeam);
    const SpaceDiff full = diffInFull();
    EXPECT_EQ(kept.upserts.dump(), full.upserts.dump()) << step;
    EXPECT_EQ(kept.deletes.dump(), full.deletes.dump()) << step;
    EXPECT_EQ(kept.pushed, full.pushed) << step;
    EXPECT_EQ(kept.removed, full.removed) << step;
    EXPECT_EQ(kept.lost, full.lost) << step;
  }
  // Runs one exchange to its end and gives the number of received records that were applied.
  int sync() { return waitForTask(engine->syncSpace(client, kTeam, kRemote)); }

  FakeSyncServer server;
  SyncServerClient client{server.syncAddress(), "token"};
  std::shared_ptr<SyncEngine> engine = std::make_shared<SyncEngine>(StoreHandle{});
};

TEST_F(KeptFingerprintTest, EveryKindOfLocalChangeGivesTheDiffOfAFullReading) {
  boardsBox().put(board("b1", kTeam));
  boardsBox().put(board("b2", kTeam));
  boardsBox().put(board("bp", "personal"));
  // Stored out of alphabetical order on purpose, because the comparison includes the order of the
  // records.
  for (const char* id : {"t3", "t1", "t2"}) tasksBox().put(task(id, "b1"));
  tasksBox().put(task("tp", "bp"));
  brainstormsBox().put(brainstorm("s1", kTeam));
  nodesBox().put(node("n1", "s1"));
  labelsBox().put(label("l1", "b1"));
  eventsBox().put(event("e1", kTeam));
  foldersBox().put(folder("f1", kTeam));
  // A category names no space; it travels with every team space.
  categoriesBox().put(categoryFromJson({{"id", "c1"}, {"name", "Work"}, {"colorIndex", 3}}));
  expectKeptDiffIsFull("before the first exchange");
  sync();
  expectKeptDiffIsFull("after the first exchange");
  EXPECT_TRUE(engine->pendingDiff(kTeam).empty());

  // Each step changes the boxes as a holder, an import or the apply path would.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"a card edited", [] { tasksBox().put(task("t2", "b1", "edited")); }},
      {"the same text stored again", [] { tasksBox().put(task("t2", "b1", "edited")); }},
      {"cards added before and after the others", [] {
         // One id sorts before the present cards and one after them, and they lie on different
         // boards. The later step that moves b2 to the personal space must therefore take t0 and
         // tp along but leave t9.
         tasksBox().put(task("t0", "b2"));
         tasksBox().put(task("t9", "b1"));
       }},
      {"a card moved to a personal board", [] { tasksBox().put(task("t3", "bp")); }},
      {"a personal card moved into the space", [] { tasksBox().put(task("tp", "b2")); }},
      {"a card deleted", [] { tasksBox().remove("t1"); }},
      {"a node, a label, an event, a folder and a category changed", [] {
         // Touches five boxes in one step, so the diff has to take up changes from several boxes
         // at once. The event leaves the space by its own space id, the folder by being removed.
         nodesBox().put(node("n1", "s1", "moved"));
         labelsBox().put(label("l2", "b2"));
         eventsBox().put(event("e1", "personal"));
         foldersBox().remove("f1");
         categoriesBox().put(categoryFromJson({{"id", "c0"}, {"name", "Home"}, {"colorIndex", 1}}));
       }},
      {"a board taken out of the space with its cards", [] { boardsBox().put(board("b2", "personal")); }},
      {"a brainstorm brought into the space", [] {
         // The node is stored while its brainstorm does not exist yet, so it belongs to no space.
         // Storing s2 must then bring n2 in, although the nodes box is not written again.
         nodesBox().put(node("n2", "s2"));
         brainstormsBox().put(brainstorm("s2", kTeam));
       }},
      {"a card deleted with no note, as a damaged box loses it", [] {
         // Notes are suspended as long as this object lives, so t9 leaves the box without one; the
         // scope of the step ends the pause.
         const deletion_notes::Paused unnoted;
         tasksBox().remove("t9");
       }},
      {"more writes than the journal keeps", [] {
         // Two cards in each of kKeptKeys / 2 + 1 rounds make more than kKeptKeys writes. The
         // journal can then no longer name everything changed since the last diff, and the result
         // must still be exact.
         for (std::size_t i = 0; i <= store::WriteJournal::kKeptKeys / 2; ++i) {
           tasksBox().putAll({task("t2", "b1", "draft " + std::to_string(i)), task("t8", "b1", std::to_string(i))});
         }
       }},
      {"a card edited after those", [] { tasksBox().put(task("t8", "b1", "edited")); }},
  };
  for (const auto& [step, change] : steps) {
    change();
    expectKeptDiffIsFull(step);
    // The first call may have brought the kept state up to date; the second shows that this state
    // itself is right, with no new writes to take in.
    expectKeptDiffIsFull(step + ", asked again");
  }
}

TEST_F(KeptFingerprintTest, ExchangesAndOtherWritersOfTheSnapshotKeepTheKeptDiffExact) {
  boardsBox().put(board("b1", kTeam));
  tasksBox().put(task("t1", "b1"));
  tasksBox().put(task("t2", "b1"));
  sync();

  tasksBox().put(task("t1", "b1", "edited"));
  // Taken before the exchange so that it can be compared with the body that the exchange really
  // sends.
  const SpaceDiff one = engine->pendingDiff(kTeam);
  ASSERT_EQ(one.pushed.size(), 1u);
  EXPECT_EQ(std::get<1>(one.pushed[0]), "t1");
  sync();
  ASSERT_EQ(server.space(kRemote).pushes().size(), 2u);
  // Index 1 is the push of the edit; index 0 was the first exchange with b1, t1 and t2.
  EXPECT_EQ(server.space(kRemote).pushes()[1]["upserts"].dump(), one.upserts.dump());
  EXPECT_TRUE(engine->pendingDiff(kTeam).empty()) << "the snapshot took the pushed text";

  // Another member's edit arrives through a batch; it is in the snapshot, so nothing to send.
  const Json answer = {{"changes",
                        {{"tasks.upserts", Json::array({{{"id", "t2"}, {"title", "theirs"}, {"boardId", "b1"},
                                                          {"columnId", "c1"}, {"createdAt", kCreated}}})}}},
                       {"version", engine->readSyncVersion(kTeam) + 1}};
  EXPECT_EQ(waitForTask(engine->applyAndRecord(kTeam, parseChangeBatch(answer))), 1);
  expectKeptDiffIsFull("after a received batch");
  EXPECT_TRUE(engine->pendingDiff(kTeam).empty());

  // The stored snapshot is written by someone else (a left space drops it): read again.
  uiStateBox()->deleteKey(syncSnapshotKey(kTeam));
  expectKeptDiffIsFull("after the snapshot was dropped");
  // Without a snapshot each record counts as unsent: b1, t1 and t2.
  EXPECT_EQ(engine->pendingDiff(kTeam).pushed.size(), 3u);

  // A failed exchange keeps nothing that the stored snapshot lacks.
  server.spaceFaults("push").status = 500;
  EXPECT_ANY_THROW(sync());
  server.spaceFaults("push") = {};
  expectKeptDiffIsFull("after a failed exchange");
  // Had the engine kept the snapshot it meant to store after the push, this would be 0 and the
  // three records would never be sent.
  EXPECT_EQ(engine->pendingDiff(kTeam).pushed.size(), 3u);
}

TEST_F(KeptFingerprintTest, AReopenedProfileIsReadInFull) {
  boardsBox().put(board("b1", kTeam));
  tasksBox().put(task("t1", "b1"));
  sync();
  EXPECT_TRUE(engine->pendingDiff(kTeam).empty());
  // The same engine object lives on across the reopening, so what it kept belongs to boxes that
  // are gone and may not be carried over to the new ones.
  closeProfileStorage();
  openProfileStorage("p1");
  tasksBox().put(task("t2", "b1"));
  expectKeptDiffIsFull("after reopening");
  // The snapshot stored before the closing still covers b1 and t1, which leaves t2.
  EXPECT_EQ(engine->pendingDiff(kTeam).pushed.size(), 1u);
}

// The snapshot's text grows with the space, so an exchange stores it again only when it
// changed, or when it cannot know that ui_state still holds what this engine stored.
TEST_F(KeptFingerprintTest, OnlyAnExchangeThatChangedTheSnapshotStoresIt) {
  boardsBox().put(board("b1", kTeam));
  tasksBox().put(task("t1", "b1"));
  sync();
  const store::Key snapshotKey(syncSnapshotKey(kTeam));
  // Runs the exchange and tells whether a snapshot key of the space is among the ui_state keys
  // written since. The write count has to be taken before the exchange; the version and the time
  // land in the same box, so a mere count of writes would not do.
  const auto storesSnapshot = [&](const std::function<void()>& exchange) {
    const std::uint64_t before = store::writesOf(*uiStateBox()).count();
    exchange();
    const std::vector<store::Key> written = *store::writesOf(*uiStateBox()).keysSince(before);
    return std::any_of(written.begin(), written.end(),
                       [](const store::Key& key) { return isSnapshotKeyOf(store::toString(key), kTeam); });
  };
  struct Case {
    const char* what;
    std::function<void()> exchange;
    bool stores;
  };
  // The cases run in this order on one profile, each starting from the state the one before left
  // behind.
  const std::vector<Case> cases = {
      {"nothing to push or pull", [&] { sync(); }, false},
      {"a card pushed", [&] { tasksBox().put(task("t1", "b1", "edited")); sync(); }, true},
      {"a card pulled",
       [&] {
         server.space(kRemote).upsert("tasks", taskToJson(task("t2", "b1", "theirs")));
         sync();
       },
       true},
      {"nothing again", [&] { sync(); }, false},
      {"the same text stored by another writer",
       [&] {
         // Changes no text but adds a write that the engine did not make, so it cannot rely on its
         // own last write any more and stores the snapshot again.
         uiStateBox()->putValue(snapshotKey, uiStateBox()->getValue(snapshotKey));
         sync();
       },
       true},
      {"a failed exchange", [&] {
         // With nothing to push the exchange goes through the pull route, so the fault is set
         // there.
         server.spaceFaults("pull").status = 500;
         EXPECT_ANY_THROW(sync());
         server.spaceFaults("pull") = {};
       },
       false},
      {"nothing after the failure", [&] { sync(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(storesSnapshot(c.exchange), c.stores);
    expectKeptDiffIsFull(c.what);
    EXPECT_TRUE(engine->pendingDiff(kTeam).empty());
  }
  EXPECT_EQ(server.space(kRemote).record("tasks", "t1")->at("title"), "edited");
  EXPECT_EQ(tasksBox().get("t2")->title(), "theirs");
}

// A team space's snapshot holds all its records: an exchange appends what it changed to ui_state,
// not the whole space, and what is stored reads back as the kept snapshot at every step.
TEST_F(KeptFingerprintTest, AnExchangeStoresWhatItChangedAndTheStoredSnapshotReadsBackWhole) {
  boardsBox().put(board("b1", kTeam));
  // Many records make the whole snapshot text far larger than the text of a single change, which
  // the size limit below depends on.
  for (int i = 0; i < 2000; ++i) tasksBox().put(task("t" + std::to_string(i), "b1"));
  sync();
  const std::size_t whole = readText(*uiStateBox(), syncSnapshotKey(kTeam))->size();
  // The growth of the file shows how much was written, whichever keys it went to.
  const auto uiStateBytes = [] { return std::filesystem::file_size(uiStateBox()->file().path()); };
  // What a profile opened anew would send: nothing, when the stored snapshot is the kept one.
  const auto storedMatchesKept = [&](const std::string& step) {
    SCOPED_TRACE(step);
    expectKeptDiffIsFull(step);
    EXPECT_TRUE(diffInFull().empty());
  };

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a card edited here", [] { tasksBox().put(task("t7", "b1", "edited")); }},
      {"a card deleted here", [] { tasksBox().remove("t8"); }},
      {"a card made by another member",
       [&] { server.space(kRemote).upsert("tasks", taskToJson(task("theirs", "b1", "theirs"))); }},
      {"a card deleted by another member", [&] { server.space(kRemote).remove("tasks", "t9"); }},
  };
  for (const Step& step : steps) {
    // Measured before the change, because the note of a deleted card is written to ui_state too.
    const auto before = uiStateBytes();
    step.change();
    sync();
    // A step changes one of about 2000 records, so a twentieth of the whole text leaves ample room
    // for the change, the version, the time and a note, but not for the full snapshot.
    EXPECT_LT(uiStateBytes() - before, whole / 20) << step.what << ": the whole snapshot was written";
    storedMatchesKept(step.what);
  }
  EXPECT_FALSE(tasksBox().get("t9"));
  EXPECT_EQ(tasksBox().get("theirs")->title(), "theirs");

  // After enough exchanges the whole text is written again, and no change text stays behind it.
  for (int round = 0; round < 70; ++round) {
    tasksBox().put(task("t1", "b1", "round " + std::to_string(round)));
    sync();
  }
  // Change texts are numbered from 1 without a gap, so the count ends at the first missing number.
  // The four steps and 70 rounds made 74 changing exchanges; fewer than 64 texts means that they
  // were folded into the whole text on the way.
  std::size_t changeTexts = 0;
  while (readText(*uiStateBox(), syncSnapshotChangesKey(kTeam, changeTexts + 1))) ++changeTexts;
  EXPECT_LT(changeTexts, 64u);
  storedMatchesKept("after many exchanges");

  // A fresh engine, as after a restart, reads the whole text and its changes.
  engine->dispose();
  // The profile stays open, so what the new engine knows can come from ui_state alone. The last of
  // the 70 rounds carries the number 69.
  engine = std::make_shared<SyncEngine>(StoreHandle{});
  EXPECT_TRUE(engine->pendingDiff(kTeam).empty());
  EXPECT_THAT(*engine->loadSyncSnapshot(kTeam).text("tasks", "t1"), ::testing::HasSubstr("round 69"));
}

}  // namespace
}  // namespace kept_fingerprint
}  // namespace velmora
