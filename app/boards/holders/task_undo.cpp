/*
 * Connects the undo history with the task list. Recording cuts a list of tasks down to a snapshot
 * of the current space and pushes it; undo and redo share step(), which exchanges the present
 * cards for a stored snapshot and differs only in the two lambdas it is given.
 */
#include "app/boards/holders/task_undo.h"

#include "app/boards/holders/task_list_notifier.h"
#include "app/boards/undo/task_undo_history_provider.h"
#include "app/data/providers/derived_providers.h"

namespace velmora {
namespace {

TaskSnapshot currentSpaceSnapshot(StateContainer& container, const std::vector<Task>& tasks) {
  return snapshotOfSpace(container.read(currentSpaceIdProvider), container.read(boardRepositoryProvider).allBoards(),
                         tasks);
}

// One step of `history` in the direction that `next` and `take` name.
template <class Next, class Take>
void step(StateContainer& container, Next next, Take take) {
  if (isReadOnly(container)) return;
  const std::shared_ptr<TaskUndoHistory> history = container.read(taskUndoHistoryProvider);
  // This only looks at the step; it is taken after the checks, so a refused step remains on its
  // stack.
  const TaskSnapshot* upcoming = next(*history);
  if (upcoming == nullptr || upcoming->spaceId != container.read(currentSpaceIdProvider)) return;
  TaskListNotifier& tasks = container.notifier(tasksProvider);
  // The present cards are captured before restoreTasks replaces them; captured later, they would
  // equal the restored ones and the way back would be lost.
  std::optional<TaskSnapshot> snapshot = take(*history, currentSpaceSnapshot(container, tasks.state()));
  // The dereference relies on the look above having found a step in this direction.
  tasks.restoreTasks(*snapshot);
}

}  // namespace

void pushTaskSnapshot(StateContainer& container, const std::vector<Task>& tasks) {
  container.read(taskUndoHistoryProvider)->push(currentSpaceSnapshot(container, tasks));
}

void recordTaskUndo(StateContainer& container) { pushTaskSnapshot(container, container.read(tasksProvider)); }

void recordTaskEditUndo(StateContainer& container, const std::vector<Task>& before, const std::vector<Task>& now) {
  // Both lists are cut to the current space, so a difference in another space adds no step. `now`
  // serves only the comparison; what gets recorded is `before`.
  container.read(taskUndoHistoryProvider)
      ->pushIfChanged(currentSpaceSnapshot(container, before), currentSpaceSnapshot(container, now).tasks);
}

void undoTaskChange(StateContainer& container) {
  step(
      container, [](const TaskUndoHistory& history) { return history.nextUndo(); },
      [](TaskUndoHistory& history, TaskSnapshot current) { return history.takeUndo(std::move(current)); });
}

void redoTaskChange(StateContainer& container) {
  step(
      container, [](const TaskUndoHistory& history) { return history.nextRedo(); },
      [](TaskUndoHistory& history, TaskSnapshot current) { return history.takeRedo(std::move(current)); });
}

}  // namespace velmora
