/*
 * Checks undo and redo of card changes on a stored profile with one card in the personal space and
 * one in a team's. recordTaskUndo opens a step before a change, the holder's writes that follow
 * belong to it, and undoTaskChange and redoTaskChange pass the newest step between two stacks. An
 * edit in a dialog begins with beginTaskEditUndo instead, whose number is later handed to
 * recordTaskEditUndo or dropTaskEditUndo. A step works just in the space where it was recorded.
 */
#include "app/model/boards/task_undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/undo/task_undo_history_provider.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing::boardWithColumns;
using testing::card;
using testing::idsOf;

class TaskUndoTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    boardsBox().put(boardWithColumns("p", {"todo"}));
    boardsBox().put(boardWithColumns("t", {"todo"}, "team"));
    tasksBox().put(card("mine", "p", "todo"));
    tasksBox().put(card("ours", "t", "todo"));
  }

  TaskListNotifier& tasks() { return container.notifier(tasksProvider); }
  TaskUndoHistory& history() { return *container.read(taskUndoHistoryProvider); }
  // Needs a stored id, as the result is dereferenced unchecked. A fresh card's title is its id, so
  // "mine" as a title means unchanged.
  static std::string titleOf(const std::string& id) { return tasksBox().get(id)->title(); }
  // Writes through the holder, so the change can become part of an open step. Tests that put into
  // the box directly play changes arriving from elsewhere.
  void retitle(const std::string& id, const std::string& title) {
    tasks().updateTask(tasksBox().get(id)->copyWith({.title = title}));
  }

  StateContainer container;
};

TEST_F(TaskUndoTest, UndoRemovesACreatedCardAndRedoBringsItBackWithItsId) {
  recordTaskUndo(container);
  tasks().createTask("p", "todo", "New");
  std::string created;
  // The id is needed to show that undo removes this very card and that redo restores it instead of
  // making another.
  for (const Task& task : tasks().state()) {
    if (task.title() == "New") created = task.id();
  }

  undoTaskChange(container);
  EXPECT_THAT(idsOf(tasks().state()), UnorderedElementsAre("mine", "ours"));
  EXPECT_FALSE(tasksBox().get(created));

  redoTaskChange(container);
  EXPECT_EQ(titleOf(created), "New");
  EXPECT_EQ(tasks().state().size(), 3u);
  EXPECT_EQ(history().undoCount(), 1u);
  EXPECT_EQ(history().redoCount(), 0u);

  // Empty stacks change nothing.
  redoTaskChange(container);
  EXPECT_EQ(tasks().state().size(), 3u);
}

TEST_F(TaskUndoTest, KeepsFiftyStepsAndANewStepClearsRedo) {
  for (int i = 0; i < 51; ++i) {
    recordTaskUndo(container);
    retitle("mine", "v" + std::to_string(i));
  }
  EXPECT_EQ(history().undoCount(), 50u);
  // Of the 51 steps the newest 50 were kept, so the last ten calls find an empty stack and change
  // nothing.
  for (int i = 0; i < 60; ++i) undoTaskChange(container);
  EXPECT_EQ(titleOf("mine"), "v0");  // the step before "v0" was dropped
  EXPECT_EQ(history().redoCount(), 50u);

  recordTaskUndo(container);
  EXPECT_EQ(history().redoCount(), 0u);
  EXPECT_EQ(history().undoCount(), 1u);
}

// A step holds the cards it wrote and not a snapshot of the list. Restoring a snapshot would lose
// the four later changes below.
TEST_F(TaskUndoTest, UndoTakesBackOnlyTheCardsItsStepWrote) {
  recordTaskUndo(container);
  retitle("mine", "changed");
  QCoreApplication::processEvents();  // the turn of the change is over: its step is complete
  // Later changes that recorded no step of their own: another board, another space, the box.
  retitle("ours", "team edit");
  tasks().createTask("p", "todo", "personal new");
  tasks().createTask("t", "todo", "team new");
  tasksBox().put(card("synced", "p", "todo"));

  undoTaskChange(container);
  EXPECT_EQ(titleOf("mine"), "mine");
  std::vector<std::string> titles;
  for (const Task& task : tasks().state()) titles.push_back(task.title());
  EXPECT_THAT(titles, UnorderedElementsAre("mine", "team edit", "personal new", "team new", "synced"));
}

TEST_F(TaskUndoTest, UndoWaitsForItsSpaceAndIsRefusedToAViewer) {
  recordTaskUndo(container);
  retitle("mine", "changed");

  container.notifier(currentSpaceIdProvider).selectSpace("team");
  // The step belongs to the personal space. Under another space it is neither applied nor dropped,
  // so it works again after the switch back.
  undoTaskChange(container);
  EXPECT_EQ(titleOf("mine"), "changed");
  EXPECT_EQ(history().undoCount(), 1u);

  container.notifier(currentSpaceIdProvider).selectSpace("personal");
  undoTaskChange(container);
  EXPECT_EQ(titleOf("mine"), "mine");

  // A viewer records no step for a change that will be refused, and undoes nothing.
  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  recordTaskUndo(viewer);
  EXPECT_EQ(viewer.read(taskUndoHistoryProvider)->undoCount(), 0u);
  // Opened on the history itself, because recordTaskUndo adds nothing for a viewer. With a step on
  // the stack, the refusal below can't be explained by an empty one.
  viewer.read(taskUndoHistoryProvider)->open("personal", viewer.notifier(tasksProvider).journal(),
                                             TaskUndoHistory::Kind::plain);
  tasksBox().put(tasksBox().get("mine")->copyWith({.title = std::string("synced")}));
  undoTaskChange(viewer);
  EXPECT_EQ(titleOf("mine"), "synced");
  EXPECT_EQ(viewer.read(taskUndoHistoryProvider)->undoCount(), 1u);
}

// Closing an edit compares the cards with what they were at its start, so typing and changing back
// leaves no step.
TEST_F(TaskUndoTest, AnEditIsRecordedOnlyWhenItChangedACard) {
  // Opened and closed without a change; then changed and changed back.
  recordTaskEditUndo(container, beginTaskEditUndo(container));
  const std::uint64_t back = beginTaskEditUndo(container);
  retitle("mine", "typing");
  retitle("mine", "mine");
  tasksBox().put(card("synced", "p", "todo"));  // arrived while the dialog was open
  recordTaskEditUndo(container, back);
  EXPECT_EQ(history().undoCount(), 0u);

  const std::uint64_t edit = beginTaskEditUndo(container);
  retitle("mine", "edited");
  // Arrives in the box during the edit without passing the holder, so it isn't part of the step
  // and must outlast the undo.
  tasksBox().put(tasksBox().get("ours")->copyWith({.title = std::string("synced edit")}));
  recordTaskEditUndo(container, edit);
  ASSERT_EQ(history().undoCount(), 1u);
  undoTaskChange(container);
  EXPECT_EQ(titleOf("mine"), "mine");
  EXPECT_EQ(titleOf("ours"), "synced edit");
  EXPECT_TRUE(tasksBox().get("synced"));

  // The card that opened the dialog is gone: no step, and redo stays.
  const std::uint64_t orphan = beginTaskEditUndo(container);
  retitle("mine", "unseen");
  dropTaskEditUndo(container, orphan);
  EXPECT_EQ(history().undoCount(), 0u);
  // The one redo step is the edit undone above. Dropping the open edit must not clear it, though
  // "unseen" was written in between.
  EXPECT_EQ(history().redoCount(), 1u);
}

TEST_F(TaskUndoTest, StepsOfOneProfileNeverReachTheNextProfile) {
  recordTaskUndo(container);
  retitle("mine", "changed");

  closeProfileStorage();
  openProfileStorage(kOtherProfile);
  // Raising the generation makes the history start empty for the newly opened storage. A step kept
  // from before would write "mine" into the other profile.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  boardsBox().put(boardWithColumns("q", {"todo"}));
  tasksBox().put(card("theirs", "q", "todo"));
  tasks().reloadTasks();

  undoTaskChange(container);
  EXPECT_THAT(idsOf(tasksBox().values()), ElementsAre("theirs"));
}

}  // namespace
}  // namespace velmora
