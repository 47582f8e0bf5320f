// The undo steps that the three histories share, through the tasks page's history.
#include "app/model/boards/undo/task_undo_history.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/model/boards/undo/task_undo_history_provider.h"

namespace velmora {
namespace {

using Kind = TaskUndoHistory::Kind;

// The defaults make two calls with the same arguments equal records, which the tests rely on when
// an edit returns to its start.
Task card(const std::string& id, std::string title = "Card", std::string column = "c1", std::int64_t order = 1) {
  return Task(Task::Fields{.id = id, .title = std::move(title), .description = std::nullopt, .boardId = "b1",
                           .columnId = std::move(column), .priority = "medium", .deadline = std::nullopt,
                           .createdAt = DateTime{}, .tags = {}, .subtasks = {}, .order = order});
}

// A card store that notes its writes as the task holder does.
class UndoStepsTest : public ::testing::Test {
 protected:
  std::map<std::string, Task> box;
  std::shared_ptr<ChangeJournal<Task>> journal = std::make_shared<ChangeJournal<Task>>();
  TaskUndoHistory history;

  std::optional<Task> find(const std::string& id) const {
    const auto found = box.find(id);
    return found == box.end() ? std::nullopt : std::optional(found->second);
  }
  void put(const Task& task) {
    // Noted before the box is written, while find still gives the old record. Undo needs that as
    // the state to return to, and none there marks a new card.
    journal->note(task.id(), find(task.id()), task);
    box.insert_or_assign(task.id(), task);
  }
  void remove(const std::string& id) {
    // Here too the note comes first: after the erase there would be no old record left to bring
    // back.
    journal->note(id, find(id), std::nullopt);
    box.erase(id);
  }
  // Plays the owner of the cards. reverse asks find what a card is now and returns the writes to
  // make, where a missing after means erase. They go into the box without a note, so undoing isn't
  // recorded as a change itself. False means that reverse gave nothing, as with an empty stack or
  // a step of another scope.
  bool take(UndoDirection direction, const std::string& scope = "s") {
    auto writes = history.reverse(direction, scope, [this](const std::string& id) { return find(id); });
    if (!writes) return false;
    for (const auto& write : *writes) {
      if (write.after) {
        box.insert_or_assign(write.id, *write.after);
      } else {
        box.erase(write.id);
      }
    }
    return true;
  }
  std::string titleOf(const std::string& id) const { return box.at(id).title(); }
};

TEST_F(UndoStepsTest, TakesBackOnlyWhatTheStepWroteAndRedoMirrorsIt) {
  // Placed in the box without a note, so the step finds these cards as already there.
  box.emplace("old", card("old"));
  box.emplace("gone", card("gone"));
  // One step takes in a creation, an edit and a deletion, so undoing it has to erase a card, reset
  // one and bring one back.
  history.open("s", journal, Kind::plain);
  put(card("new"));
  put(card("old", "edited"));
  remove("gone");
  history.close();
  // Since then another member's card arrived and another changed: not the step's.
  box.insert_or_assign("theirs", card("theirs"));

  ASSERT_TRUE(take(UndoDirection::undo));
  EXPECT_FALSE(box.contains("new"));
  EXPECT_EQ(titleOf("old"), "Card");
  EXPECT_TRUE(box.contains("gone"));
  EXPECT_TRUE(box.contains("theirs"));

  ASSERT_TRUE(take(UndoDirection::redo));
  EXPECT_TRUE(box.contains("new"));
  EXPECT_EQ(titleOf("old"), "edited");
  EXPECT_FALSE(box.contains("gone"));
  EXPECT_TRUE(box.contains("theirs"));
  EXPECT_EQ(history.undoCount(), 1u);
  EXPECT_EQ(history.redoCount(), 0u);
  EXPECT_FALSE(take(UndoDirection::redo));
}

// What undo makes of a record the step wrote, given what became of it since.
struct BackToCase {
  const char* name;
  std::optional<Task> before;  // as the step found it
  std::optional<Task> after;   // as the step left it
  // What the box holds when undo runs; none if the card has been deleted since.
  std::optional<Task> now;
  std::optional<Task> expected;
};

// Undo resets the fields that the step changed and leaves the others as they are now. In the moved
// row the step changed column a to b and order 1 to 3, so these return to a and 1 while the later
// title "theirs" stays. Where both changed one field, the step's old value wins: first, second,
// third goes back to first.
TEST_F(UndoStepsTest, PutsBackTheStepsFieldsAndKeepsWhatOthersChangedSince) {
  const std::vector<BackToCase> cases{
      {"created, still there", std::nullopt, card("x"), card("x", "retitled"), std::nullopt},
      {"created, deleted by someone since", std::nullopt, card("x"), std::nullopt, std::nullopt},
      {"deleted by the step", card("x"), std::nullopt, std::nullopt, card("x")},
      {"edited, deleted by someone since", card("x"), card("x", "mine"), std::nullopt, card("x")},
      {"edited, untouched since", card("x"), card("x", "mine"), card("x", "mine"), card("x")},
      {"moved, retitled by someone since", card("x", "Card", "a"), card("x", "Card", "b", 3),
       card("x", "theirs", "b", 3), card("x", "theirs", "a")},
      {"renumbered, moved away by someone since", card("x", "Card", "b", 2), card("x", "Card", "b", 1),
       card("x", "Card", "c", 7), card("x", "Card", "c", 2)},
      {"same field changed since", card("x", "first"), card("x", "second"), card("x", "third"), card("x", "first")},
  };
  for (const BackToCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Task> back = TaskUndoHistory::backTo({"x", c.before, c.after}, c.now);
    EXPECT_TRUE(TaskUndoHistory::same(back, c.expected))
        << (back ? taskToJson(*back).dump() : "none") << " / " << (c.expected ? taskToJson(*c.expected).dump() : "none");
  }
}

TEST_F(UndoStepsTest, KeepsTheNewestFiftyStepsAlsoOnTheRedoPath) {
  box.emplace("x", card("x", "v0"));
  for (int i = 1; i <= 51; ++i) {
    // No close is needed between rounds, as opening a step ends the one before. Going from v0 to
    // v51 makes 51 steps, one more than are kept.
    history.open("s", journal, Kind::plain);
    put(card("x", "v" + std::to_string(i)));
  }
  EXPECT_EQ(history.undoCount(), 50u);
  // The condition does the work; the loop ends when the stack is empty.
  while (take(UndoDirection::undo)) {
  }
  EXPECT_EQ(titleOf("x"), "v1");  // the step from v0 was dropped
  EXPECT_EQ(history.redoCount(), 50u);
  while (take(UndoDirection::redo)) {
  }
  EXPECT_EQ(titleOf("x"), "v51");
  EXPECT_EQ(history.undoCount(), 50u);

  ASSERT_TRUE(take(UndoDirection::undo));
  // For a plain step, opening alone clears redo, before anything is written.
  history.open("s", journal, Kind::plain);
  EXPECT_EQ(history.redoCount(), 0u);
}

// A plain step counts from the moment it opens. An edit counts once it is closed with a lasting
// change, and a transaction counts while open but goes again if it closes without a write.
TEST_F(UndoStepsTest, EachKindOfStepEndsAsItSays) {
  box.emplace("x", card("x"));
  history.open("s", journal, Kind::plain);  // a plain step stays, also without a write
  history.close();
  // The step has no writes, yet it is a step: reverse returns an empty list and not none, so take
  // succeeds and the step moves to redo.
  ASSERT_TRUE(take(UndoDirection::undo));
  ASSERT_EQ(history.redoCount(), 1u);

  // An edit that ended where it began, in another order of writes or not at all, is no step
  // and leaves redo alone.
  const std::uint64_t edit = history.open("s", journal, Kind::edit);
  EXPECT_EQ(history.undoCount(), 0u);
  put(card("x", "typing"));
  put(card("x"));
  EXPECT_FALSE(history.close(edit));
  EXPECT_EQ(history.redoCount(), 1u);

  const std::uint64_t kept = history.open("s", journal, Kind::edit);
  put(card("x", "renamed"));
  EXPECT_FALSE(history.close(kept + 1));  // another step's number closes nothing
  EXPECT_TRUE(history.close(kept));
  EXPECT_EQ(history.undoCount(), 1u);
  // Redo survived the opening of this edit and is cleared when it closes as a real step.
  EXPECT_EQ(history.redoCount(), 0u);

  const std::uint64_t dropped = history.open("s", journal, Kind::edit);
  put(card("x", "again"));
  // Discarding forgets the step but not the write: "again" stays in the box, and the journal stops
  // recording.
  history.discard(dropped);
  EXPECT_EQ(history.undoCount(), 1u);
  EXPECT_FALSE(journal->recording());

  history.open("s", journal, Kind::transaction);
  EXPECT_EQ(history.undoCount(), 2u);
  // Nothing was written since the transaction opened, so closing it reports false and takes it off
  // the stack.
  EXPECT_FALSE(history.close());
  EXPECT_EQ(history.undoCount(), 1u);
}

TEST_F(UndoStepsTest, UndoTakesTheNewestStepOnlyWhileItsScopeIsCurrent) {
  box.emplace("x", card("x"));
  history.open("personal", journal, Kind::plain);
  put(card("x", "changed"));
  // The newest step belongs to "personal", so under "team" it is refused and stays on the stack
  // for a later undo.
  EXPECT_FALSE(take(UndoDirection::undo, "team"));
  EXPECT_EQ(history.undoCount(), 1u);
  EXPECT_EQ(titleOf("x"), "changed");
  EXPECT_TRUE(take(UndoDirection::undo, "personal"));
  EXPECT_EQ(titleOf("x"), "Card");
}

TEST(TaskUndoHistoryProvider, OpeningAProfileStartsAnEmptyHistory) {
  StateContainer container;
  container.read(taskUndoHistoryProvider)->open("s", std::make_shared<ChangeJournal<Task>>(), Kind::plain);
  EXPECT_EQ(container.read(taskUndoHistoryProvider)->undoCount(), 1u);

  // The provider follows the storage generation, so the next read gives a new history without the
  // step opened above.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  EXPECT_EQ(container.read(taskUndoHistoryProvider)->undoCount(), 0u);
}

}  // namespace
}  // namespace velmora
