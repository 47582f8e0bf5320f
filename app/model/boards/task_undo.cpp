/*
 * Joins the undo history to the card list. Opening a step hands the history the list's journal,
 * which then notes the card writes that follow. Undo and redo ask the history for the writes that
 * reverse a step and pass them to restoreTasks.
 */
#include "app/model/boards/task_undo.h"

#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/undo/task_undo_history_provider.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"

namespace velmora {
namespace {

// The number returned names the step; an edit step needs it later to be closed or discarded, a
// plain one does not.
std::uint64_t openStep(StateContainer& container, TaskUndoHistory::Kind kind) {
  const std::shared_ptr<TaskUndoHistory> history = container.read(taskUndoHistoryProvider);
  return history->open(container.read(currentSpaceIdProvider), container.notifier(tasksProvider).journal(), kind);
}

void step(StateContainer& container, UndoDirection direction) {
  if (isReadOnly(container)) return;
  const std::shared_ptr<TaskUndoHistory> history = container.read(taskUndoHistoryProvider);
  // The box, not the list: a card that sync stored since the last reload is taken as it is.
  const RecordBox<Task> box = container.read(taskRepositoryProvider).box();
  // The history looks up each card's present state through this function. No writes means that no
  // step could be taken, and the list is left untouched.
  auto writes = history->reverse(direction, container.read(currentSpaceIdProvider),
                                 [&box](const std::string& id) { return box.get(id); });
  if (writes) container.notifier(tasksProvider).restoreTasks(*writes);
}

}  // namespace

void recordTaskUndo(StateContainer& container) {
  if (isReadOnly(container)) return;
  openStep(container, TaskUndoHistory::Kind::plain);
}

std::uint64_t beginTaskEditUndo(StateContainer& container) {
  return openStep(container, TaskUndoHistory::Kind::edit);
}

void recordTaskEditUndo(StateContainer& container, std::uint64_t step) {
  // Takes the number that beginTaskEditUndo gave, so the right step is closed.
  container.read(taskUndoHistoryProvider)->close(step);
}

void dropTaskEditUndo(StateContainer& container, std::uint64_t step) {
  container.read(taskUndoHistoryProvider)->discard(step);
}

void undoTaskChange(StateContainer& container) { step(container, UndoDirection::undo); }

void redoTaskChange(StateContainer& container) { step(container, UndoDirection::redo); }

}  // namespace velmora
