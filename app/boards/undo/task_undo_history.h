#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/task.h"

namespace velmora {

class Board;

// The cards of one space as they were at one moment. A restore touches only the cards of
// that space, so undoing on one space's board never rewrites another space's cards.
struct TaskSnapshot {
  std::string spaceId;
  std::vector<std::string> boardIds;  // the space's boards when the snapshot was taken
  std::vector<Task> tasks;            // the cards of those boards, in list order
};

// The cards of `tasks` whose board belongs to `spaceId` (a board without space counts as
// "personal"), with those boards' ids.
TaskSnapshot snapshotOfSpace(const std::string& spaceId, const std::vector<Board>& boards,
                             const std::vector<Task>& tasks);

// What makes the box "tasks" equal to a snapshot within the snapshot's space: the cards to
// delete (cards of the space's boards, then or now, that the snapshot lacks, such as cards
// created or synced in since) and the cards to store again. Cards of other spaces are left
// as they are.
struct TaskRestorePlan {
  std::vector<std::string> deleteIds;
  std::vector<Task> save;
};
TaskRestorePlan restorePlan(const TaskSnapshot& snapshot, const std::vector<Board>& boardsNow,
                            const std::vector<Task>& tasksNow);

// The compact JSON texts of the tasks, sorted and joined by "|": two lists with the same cards
// in another order give the same text.
std::string tasksComparisonText(const std::vector<Task>& tasks);

// Undo and redo stacks of card snapshots, newest last.
class TaskUndoHistory {
 public:
  static constexpr std::size_t kMaxSnapshots = 50;

  // A new step: appended, the oldest dropped beyond kMaxSnapshots, the redo stack cleared.
  void push(TaskSnapshot snapshot);
  // push(before) only when the cards differ (compared by tasksComparisonText); true if pushed.
  bool pushIfChanged(TaskSnapshot before, const std::vector<Task>& now);

  const TaskSnapshot* nextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
  const TaskSnapshot* nextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }

  // Moves one step: `current` goes onto the other stack and the newest snapshot comes off this
  // one. None, with nothing changed, when the stack is empty.
  std::optional<TaskSnapshot> takeUndo(TaskSnapshot current);
  std::optional<TaskSnapshot> takeRedo(TaskSnapshot current);

  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }
  void clear();

 private:
  std::deque<TaskSnapshot> undo_;
  std::deque<TaskSnapshot> redo_;
};

}  // namespace velmora
