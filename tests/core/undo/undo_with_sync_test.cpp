// Undo and redo on the canvas, the tasks page and the week plan of a team space, against the
// fake sync server: a step takes back only what it wrote, never another member's records, and
// a viewer neither writes nor pushes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/task_undo.h"
#include "app/model/boards/undo/task_undo_history_provider.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/platform/log_file.h"
#include "app/sync/engine/sync_engine.h"
#include "app/model/service/sync_server_client.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/weekplan/undo/week_plan_undo.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/fakes/fake_sync_server.h"
#include "tests/support/wait_for_task.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTeam = "team-1";
constexpr const char* kRemote = "r-1";
constexpr CalendarDate kMonday{2026, 12, 14};

class UndoWithSyncTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    openLogFile(dataFolder.path());
    // A team space the server knows: what this program deletes in it is noted and pushed.
    spacesBox().put(Space({.id = kTeam, .name = "Team", .createdAt = DateTime::now(), .members = {},
                           .remoteId = std::string(kRemote)}));
    boardsBox().put(testing::boardWithColumns("b1", {"todo", "doing", "done"}, kTeam));
    tasksBox().put(testing::card("x", "b1", "todo", 1));
    tasksBox().put(testing::card("y", "b1", "todo", 2));
    brainstormsBox().put(Brainstorm(Brainstorm::Fields{.id = "s1", .name = "Ideas", .description = std::nullopt,
                                                       .colorIndex = 0, .createdAt = DateTime::now(),
                                                       .spaceId = kTeam}));
    nodesBox().put(testing::testNode("n0", std::nullopt, "s1"));
    eventsBox().put(testing::eventAt("e0", kMonday, 9, 0).copyWith({.spaceId = std::string(kTeam)}));
    container.notifier(currentSpaceIdProvider).selectSpace(kTeam);
    container.notifier(selectedBrainstormIdProvider).set(std::string("s1"));
    sync();  // the first exchange: the server holds the space as this client does
  }
  void TearDown() override {
    engine->dispose();
    ProfileTest::TearDown();
  }

  // One sync pass, then the holders reload as the pass does.
  void sync() {
    testing::waitForTask(engine->syncSpace(client, kTeam, kRemote));
    container.notifier(tasksProvider).reloadTasks();
    container.notifier(nodesProvider).reloadNodes();
    container.notifier(eventsProvider).reloadEvents();
  }
  testing::FakeRemoteSpace& remote() { return server.space(kRemote); }
  std::size_t pushCount() { return remote().pushes().size(); }
  // The ids of `entity` that the pushes since `from` sent as deletes.
  std::vector<std::string> deletesSince(std::size_t from, const std::string& entity) {
    std::vector<std::string> ids;
    for (std::size_t i = from; i < pushCount(); ++i) {
      const Json& deletes = remote().pushes()[i]["deletes"];
      if (deletes.contains(entity)) {
        for (const Json& id : deletes[entity]) ids.push_back(id.get<std::string>());
      }
    }
    return ids;
  }

  testing::FakeSyncServer server;
  SyncServerClient client{server.syncAddress(), "token"};
  std::shared_ptr<SyncEngine> engine = std::make_shared<SyncEngine>(StoreHandle{});
  StateContainer container;
};

// One page: its local "add" step, a record of the same kind by another member, and its undo
// and redo.
struct PageCase {
  const char* page;
  const char* entity;
  std::function<std::string(StateContainer&)> addLocally;  // records a step, gives the new id
  Json theirs;
  std::function<bool(const std::string&)> stored;
  std::function<void(const std::string&)> lose;  // the box loses the record, unnoted
  std::function<void(StateContainer&)> undo;
  std::function<void(StateContainer&)> redo;
};

std::vector<PageCase> pageCases() {
  return {
      {"tasks", "tasks",
       [](StateContainer& c) {
         recordTaskUndo(c);
         return c.notifier(tasksProvider).createTask("b1", "todo", "mine")->id();
       },
       taskToJson(testing::card("theirs", "b1", "todo", 9)),
       [](const std::string& id) { return tasksBox().get(id).has_value(); },
       [](const std::string& id) { tasksBox().box().deleteKey(id); }, undoTaskChange, redoTaskChange},
      {"canvas", "nodes",
       [](StateContainer& c) {
         c.notifier(canvasUndoProvider).pushUndoSnapshot();
         return c.notifier(nodesProvider).addNode(0, "mine", "s1", 10, 10).id();
       },
       nodeToJson(testing::testNode("theirs", std::nullopt, "s1")),
       [](const std::string& id) { return nodesBox().get(id).has_value(); },
       [](const std::string& id) { nodesBox().box().deleteKey(id); },
       [](StateContainer& c) { c.notifier(nodesProvider).undoCanvas(); },
       [](StateContainer& c) { c.notifier(nodesProvider).redoCanvas(); }},
      {"week plan", "events",
       [](StateContainer& c) {
         snapshotWeekPlan(c);
         return c.notifier(eventsProvider).pasteEvents({c.read(eventsProvider).front()}).at(0);
       },
       eventToJson(testing::eventAt("theirs", kMonday, 14, 0).copyWith({.spaceId = std::string(kTeam)})),
       [](const std::string& id) { return eventsBox().get(id).has_value(); },
       [](const std::string& id) { eventsBox().box().deleteKey(id); }, undoWeekPlan, redoWeekPlan},
  };
}

TEST_F(UndoWithSyncTest, UndoAndRedoTakeBackTheLocalStepAndKeepWhatAnotherMemberAdded) {
  for (const PageCase& page : pageCases()) {
    SCOPED_TRACE(page.page);
    const std::string mine = page.addLocally(container);
    QCoreApplication::processEvents();  // the turn of the change is over
    remote().upsert(page.entity, page.theirs);
    sync();  // sends mine, brings theirs
    ASSERT_TRUE(page.stored("theirs"));

    const std::size_t before = pushCount();
    page.undo(container);
    EXPECT_FALSE(page.stored(mine));
    EXPECT_TRUE(page.stored("theirs"));
    sync();
    EXPECT_THAT(deletesSince(before, page.entity), ::testing::ElementsAre(mine));
    EXPECT_TRUE(remote().record(page.entity, "theirs").has_value());
    EXPECT_FALSE(remote().record(page.entity, mine).has_value());

    const std::size_t afterUndo = pushCount();
    page.redo(container);
    EXPECT_TRUE(page.stored(mine));
    EXPECT_TRUE(page.stored("theirs"));
    sync();
    EXPECT_THAT(deletesSince(afterUndo, page.entity), ::testing::IsEmpty());
    EXPECT_TRUE(remote().record(page.entity, mine).has_value());
    EXPECT_TRUE(remote().record(page.entity, "theirs").has_value());
  }
}

// A redo before the next pass brings the record back, and the undo's note of its deletion goes
// with it: a box that then loses the record (a file cut short behind its last frames) gets it
// back from the server instead of deleting it there for every member.
TEST_F(UndoWithSyncTest, ARecordRedoneBeforeThePassAndThenLostIsFetchedBackNotDeleted) {
  for (const PageCase& page : pageCases()) {
    SCOPED_TRACE(page.page);
    const std::string mine = page.addLocally(container);
    QCoreApplication::processEvents();
    sync();  // mine is on the server
    page.undo(container);
    page.redo(container);
    page.lose(mine);

    const std::size_t before = pushCount();
    sync();
    EXPECT_THAT(deletesSince(before, page.entity), ::testing::IsEmpty());
    EXPECT_TRUE(remote().record(page.entity, mine).has_value());
    EXPECT_TRUE(page.stored(mine));
  }
}

TEST_F(UndoWithSyncTest, UndoOfAMoveReturnsTheCardAndLeavesACardAnotherMemberMovedMeanwhile) {
  recordTaskUndo(container);
  container.notifier(tasksProvider).moveTask("x", "doing", 0);
  QCoreApplication::processEvents();
  remote().upsert("tasks", taskToJson(tasksBox().get("y")->copyWith({.columnId = std::string("done"), .order = 4})));
  sync();

  undoTaskChange(container);
  EXPECT_EQ(tasksBox().get("x")->columnId(), "todo");
  EXPECT_EQ(tasksBox().get("x")->order(), 1);
  EXPECT_EQ(tasksBox().get("y")->columnId(), "done");
  sync();
  EXPECT_EQ((*remote().record("tasks", "x"))["columnId"], "todo");
  EXPECT_EQ((*remote().record("tasks", "y"))["columnId"], "done");
}

TEST_F(UndoWithSyncTest, UndoOfANodeMoveKeepsTheLabelAnotherMemberGaveItMeanwhile) {
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  container.notifier(nodesProvider).moveNode("n0", 300, 200);
  QCoreApplication::processEvents();
  sync();  // the move reached the server; another member then renames the moved node
  remote().upsert("nodes", nodeToJson(nodesBox().get("n0")->copyWith({.label = std::string("theirs")})));
  sync();

  ASSERT_TRUE(container.notifier(nodesProvider).undoCanvas());
  const MindMapNode node = *nodesBox().get("n0");
  EXPECT_EQ(node.x(), 0);
  EXPECT_EQ(node.label(), "theirs");
}

TEST_F(UndoWithSyncTest, AViewerWritesAndPushesNothingAndRecordsNoStep) {
  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  viewer.notifier(currentSpaceIdProvider).selectSpace(kTeam);
  viewer.notifier(selectedBrainstormIdProvider).set(std::string("s1"));
  const std::size_t pushesBefore = pushCount();
  const auto offsets = [] {
    return std::vector<std::int64_t>{eventsBox().box().file().writeOffset(), tasksBox().box().file().writeOffset(),
                                     nodesBox().box().file().writeOffset(), brainstormsBox().box().file().writeOffset(),
                                     foldersBox().box().file().writeOffset()};
  };
  const std::vector<std::int64_t> before = offsets();

  snapshotWeekPlan(viewer);
  EXPECT_TRUE(viewer.notifier(eventsProvider).pasteEvents({testing::eventAt("src", kMonday, 8, 0)}).empty());
  undoWeekPlan(viewer);
  redoWeekPlan(viewer);
  recordTaskUndo(viewer);
  viewer.notifier(tasksProvider).toggleComplete("x");
  undoTaskChange(viewer);
  viewer.notifier(canvasUndoProvider).pushUndoSnapshot();
  viewer.notifier(canvasUndoProvider).beginEdit("gesture:n0");
  viewer.notifier(nodesProvider).moveNode("n0", 5, 5);
  viewer.notifier(canvasUndoProvider).endEdit("gesture:n0");
  EXPECT_FALSE(viewer.notifier(nodesProvider).undoCanvas());
  EXPECT_FALSE(viewer.notifier(brainstormsProvider).addBrainstorm("Mine"));
  EXPECT_FALSE(viewer.notifier(foldersProvider).addFolder("Mine"));
  viewer.notifier(foldersProvider).moveFolder("f", std::nullopt);
  QCoreApplication::processEvents();

  EXPECT_EQ(offsets(), before);
  EXPECT_EQ(viewer.read(weekPlanUndoProvider), (WeekPlanUndoCounts{0, 0}));
  EXPECT_EQ(viewer.read(taskUndoHistoryProvider)->undoCount(), 0u);
  EXPECT_EQ(viewer.read(canvasUndoProvider), (CanvasUndoSteps{0, 0}));
  sync();
  EXPECT_EQ(pushCount(), pushesBefore);
}

}  // namespace
}  // namespace velmora
