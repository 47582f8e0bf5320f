/*
 * Takes snapshots of one space's cards, works out what leads back to one, and keeps the undo and
 * redo stacks. Nothing here stores cards: takeUndo() and takeRedo() swap the present state for an
 * earlier or later snapshot, and restorePlan() turns a snapshot into lists of cards to delete and
 * to save, for the caller to carry out.
 */
#include "app/boards/undo/task_undo_history.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "app/data/records/board.h"

namespace velmora {

TaskSnapshot snapshotOfSpace(const std::string& spaceId, const std::vector<Board>& boards,
                             const std::vector<Task>& tasks) {
  TaskSnapshot snapshot{spaceId, {}, {}};
  std::unordered_set<std::string> inSpace;
  for (const Board& board : boards) {
    if (board.spaceId().value_or("personal") != spaceId) continue;
    snapshot.boardIds.push_back(board.id());
    inSpace.insert(board.id());
  }
  for (const Task& task : tasks) {
    if (inSpace.contains(task.boardId())) snapshot.tasks.push_back(task);
  }
  return snapshot;
}

TaskRestorePlan restorePlan(const TaskSnapshot& snapshot, const std::vector<Board>& boardsNow,
                            const std::vector<Task>& tasksNow) {
  // The space's boards then and now together: with A and B then and B and C now, a card made on C
  // is found, and so is one on A, though A has left the space.
  std::unordered_set<std::string> scope(snapshot.boardIds.begin(), snapshot.boardIds.end());
  for (const Board& board : boardsNow) {
    if (board.spaceId().value_or("personal") == snapshot.spaceId) scope.insert(board.id());
  }
  std::unordered_set<std::string> kept;
  for (const Task& task : snapshot.tasks) kept.insert(task.id());

  // Snapshot cards are saved again whether or not they changed. With cards 1 and 2 in the snapshot
  // and 2 and 3 now, 1 and 2 are saved and 3 is deleted.
  TaskRestorePlan plan{{}, snapshot.tasks};
  for (const Task& task : tasksNow) {
    if (scope.contains(task.boardId()) && !kept.contains(task.id())) plan.deleteIds.push_back(task.id());
  }
  return plan;
}

std::string tasksComparisonText(const std::vector<Task>& tasks) {
  std::vector<std::string> texts;
  texts.reserve(tasks.size());
  for (const Task& task : tasks) texts.push_back(taskToJson(task).dump());
  std::sort(texts.begin(), texts.end());
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += '|';
    joined += texts[i];
  }
  return joined;
}

void TaskUndoHistory::push(TaskSnapshot snapshot) {
  undo_.push_back(std::move(snapshot));
  while (undo_.size() > kMaxSnapshots) undo_.pop_front();
  // The redo snapshots followed from the state before this change and no longer fit what comes
  // after it.
  redo_.clear();
}

bool TaskUndoHistory::pushIfChanged(TaskSnapshot before, const std::vector<Task>& now) {
  // `now` has to cover the same space as the snapshot; cards of another space would make the texts
  // differ and push a step without a change.
  if (tasksComparisonText(before.tasks) == tasksComparisonText(now)) return false;
  push(std::move(before));
  return true;
}

namespace {

// One step from `from` to `to`: `current` goes onto `to`, the newest of `from` comes off.
std::optional<TaskSnapshot> moveStep(std::deque<TaskSnapshot>& from, std::deque<TaskSnapshot>& to,
                                     TaskSnapshot current) {
  // Tested before `current` goes onto `to`; otherwise an undo with nothing to undo would leave a
  // redo step behind.
  if (from.empty()) return std::nullopt;
  // Needs no trimming: a step puts one snapshot on and takes one off, so both stacks together stay
  // within the kMaxSnapshots that push() allows.
  to.push_back(std::move(current));
  TaskSnapshot snapshot = std::move(from.back());
  from.pop_back();
  return snapshot;
}

}  // namespace

std::optional<TaskSnapshot> TaskUndoHistory::takeUndo(TaskSnapshot current) {
  return moveStep(undo_, redo_, std::move(current));
}

std::optional<TaskSnapshot> TaskUndoHistory::takeRedo(TaskSnapshot current) {
  return moveStep(redo_, undo_, std::move(current));
}

void TaskUndoHistory::clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace velmora
