/*
 * Checks the undo history of task changes together with the functions that feed it and use its
 * steps. snapshotOfSpace picks the boards and cards of one space, and restorePlan turns such a
 * snapshot into cards to save and ids to delete. The history keeps whole snapshots on an undo and
 * a redo stack: taking a step from one puts the caller's current snapshot on the other, so the
 * same states can be walked in both directions. Most tests work on plain values; the provider test
 * reads the history through a container.
 */
#include "app/boards/undo/task_undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boards/undo/task_undo_history_provider.h"
#include "app/data/records/board.h"

namespace velmora {
namespace {

// createdAt is a default DateTime instead of the current time, so two calls with the same
// arguments give equal cards. The pushIfChanged test depends on that.
Task task(const std::string& id, const std::string& boardId, std::int64_t order = 1) {
  return Task(Task::Fields{.id = id, .title = "Card " + id, .description = std::nullopt,
                           .boardId = boardId, .columnId = "c1", .priority = "medium",
                           .deadline = std::nullopt, .createdAt = DateTime{}, .tags = {},
                           .subtasks = {}, .order = order});
}

// A board without a spaceId belongs to the personal space, as the SnapshotOfSpace test shows.
Board board(const std::string& id, std::optional<std::string> spaceId) {
  return Board(Board::Fields{.id = id, .name = "B", .description = std::nullopt, .colorIndex = 0,
                             .columns = {}, .createdAt = DateTime{}, .doneColumnId = std::nullopt,
                             .spaceId = std::move(spaceId), .isFavorite = false,
                             .folderId = std::nullopt});
}

// The id of the single card serves as a marker that tells snapshots apart; markerOf reads it back
// and so needs at least one card.
TaskSnapshot snapshotOf(const std::string& marker) { return {"personal", {"b1"}, {task(marker, "b1")}}; }

std::string markerOf(const TaskSnapshot& snapshot) { return snapshot.tasks.front().id(); }

TEST(TaskUndoHistory, KeepsTheNewestFiftySteps) {
  TaskUndoHistory history;
  // Pushes s0 to s50, one more than the history holds.
  for (int i = 0; i < 51; ++i) history.push(snapshotOf("s" + std::to_string(i)));
  EXPECT_EQ(history.undoCount(), 50u);

  // Undoing until nothing is left gives s50 first and s1 last. Each of the 50 steps also puts a
  // "now" snapshot on the redo stack, hence the redo count.
  std::string last;
  while (auto step = history.takeUndo(snapshotOf("now"))) last = markerOf(*step);
  EXPECT_EQ(last, "s1");  // s0, the oldest, was dropped
  EXPECT_EQ(history.redoCount(), 50u);
}

TEST(TaskUndoHistory, UndoAndRedoMoveOneStepAndANewStepClearsRedo) {
  TaskUndoHistory history;
  history.push(snapshotOf("before"));

  // The argument is the state being left: it becomes the next redo step, while "before" is handed
  // back to be restored.
  auto undone = history.takeUndo(snapshotOf("after"));
  ASSERT_TRUE(undone);
  EXPECT_EQ(markerOf(*undone), "before");
  ASSERT_NE(history.nextRedo(), nullptr);
  EXPECT_EQ(markerOf(*history.nextRedo()), "after");

  // Redo mirrors this: the snapshot passed in goes back on the undo stack, so undoCount is 1
  // again.
  auto redone = history.takeRedo(snapshotOf("before"));
  ASSERT_TRUE(redone);
  EXPECT_EQ(markerOf(*redone), "after");
  EXPECT_EQ(history.undoCount(), 1u);
  EXPECT_EQ(history.redoCount(), 0u);

  // Taken only to fill the redo stack, which the next push must then empty. The undo count goes
  // from 1 to 0 and back to 1.
  history.takeUndo(snapshotOf("after"));
  history.push(snapshotOf("new"));
  EXPECT_EQ(history.redoCount(), 0u);
  EXPECT_EQ(history.undoCount(), 1u);
}

TEST(TaskUndoHistory, EmptyStacksChangeNothing) {
  TaskUndoHistory history;
  // With no step to take, the snapshot passed in must not be kept either, or the opposite stack
  // would grow to 1.
  EXPECT_FALSE(history.takeUndo(snapshotOf("now")));
  EXPECT_FALSE(history.takeRedo(snapshotOf("now")));
  EXPECT_EQ(history.undoCount(), 0u);
  EXPECT_EQ(history.redoCount(), 0u);
}

TEST(TaskUndoHistory, EditStepIsRecordedOnlyWhenACardChanged) {
  TaskUndoHistory history;
  const std::vector<Task> before{task("a", "b1"), task("b", "b1")};

  // The same cards in another list order count as no change.
  EXPECT_FALSE(history.pushIfChanged({"personal", {"b1"}, before}, {task("b", "b1"), task("a", "b1")}));
  EXPECT_EQ(history.undoCount(), 0u);

  // Only b's order differs, 2 instead of 1, yet the recorded step is the whole state before the
  // edit, with both cards.
  EXPECT_TRUE(history.pushIfChanged({"personal", {"b1"}, before}, {task("a", "b1"), task("b", "b1", 2)}));
  ASSERT_EQ(history.undoCount(), 1u);
  EXPECT_EQ(history.nextUndo()->tasks.size(), 2u);
}

TEST(SnapshotOfSpace, KeepsTheCardsOfTheSpacesBoards) {
  const std::vector<Board> boards{board("own", std::nullopt), board("mine", "personal"),
                                  board("team", "t1")};
  // Card "4" names a board that is not in the list, so it lands in neither snapshot. The personal
  // space gets "1" and "3", and "t1" gets "2".
  const std::vector<Task> tasks{task("1", "own"), task("2", "team"), task("3", "mine"),
                                task("4", "gone")};

  const TaskSnapshot personal = snapshotOfSpace("personal", boards, tasks);
  EXPECT_EQ(personal.boardIds, (std::vector<std::string>{"own", "mine"}));
  ASSERT_EQ(personal.tasks.size(), 2u);
  EXPECT_EQ(personal.tasks[0].id(), "1");
  EXPECT_EQ(personal.tasks[1].id(), "3");

  const TaskSnapshot team = snapshotOfSpace("t1", boards, tasks);
  ASSERT_EQ(team.tasks.size(), 1u);
  EXPECT_EQ(team.tasks[0].id(), "2");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(RestorePlan, TouchesOnlyTheCardsOfTheSnapshotsSpace) {
  const std::vector<Board> boardsThen{board("p1", std::nullopt), board("t1", "team")};
  // The snapshot takes "kept" and "changed"; "team-card" lies on the team's board and stays out.
  const std::vector<Task> tasksThen{task("kept", "p1"), task("changed", "p1", 1), task("team-card", "t1")};
  const TaskSnapshot snapshot = snapshotOfSpace("personal", boardsThen, tasksThen);

  // Since then: a card changed, one was created, one synced into a board made later, and the
  // team space's cards changed and grew.
  const std::vector<Board> boardsNow{board("p1", std::nullopt), board("t1", "team"), board("p2", "personal")};
  // "synced" lies on p2, a board the snapshot does not know, so the plan must find the space's
  // cards through the current boards, not through the snapshot's boardIds alone.
  const std::vector<Task> tasksNow{task("kept", "p1"),      task("changed", "p1", 5), task("new", "p1"),
                                   task("synced", "p2"),    task("team-card", "t1", 9),
                                   task("team-new", "t1")};

  // "kept" is saved although it has not changed, and "changed" goes back from order 5 to 1. Both
  // team cards appear in neither list, so "team-card" keeps its order 9.
  const TaskRestorePlan plan = restorePlan(snapshot, boardsNow, tasksNow);
  EXPECT_EQ(plan.deleteIds, (std::vector<std::string>{"new", "synced"}));
  ASSERT_EQ(plan.save.size(), 2u);
  EXPECT_EQ(plan.save[0].id(), "kept");
  EXPECT_EQ(plan.save[1].id(), "changed");
  EXPECT_EQ(plan.save[1].order(), 1);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(TaskUndoHistoryProvider, OpeningAProfileStartsAnEmptyHistory) {
  StateContainer container;
  // Repeated reads give the same history, as the count of 1 on the next line shows.
  container.read(taskUndoHistoryProvider)->push(snapshotOf("before"));
  EXPECT_EQ(container.read(taskUndoHistoryProvider)->undoCount(), 1u);

  // A change of the storage generation makes the provider build a new history, so the history is
  // read again afterwards.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  EXPECT_EQ(container.read(taskUndoHistoryProvider)->undoCount(), 0u);
}

}  // namespace
}  // namespace velmora
