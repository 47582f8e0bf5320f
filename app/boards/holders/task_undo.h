#pragma once

#include <vector>

#include "app/data/records/task.h"

namespace velmora {

class StateContainer;

// Undo and redo of card changes on the tasks page, over the history of taskUndoHistoryProvider.
// A step holds the cards of the space that was current when it was recorded (a card belongs to
// its board's space) and restores only those, so undoing never rewrites another space's cards.

// Records the cards of `tasks` that belong to the current space as a new step.
void pushTaskSnapshot(StateContainer& container, const std::vector<Task>& tasks);
// A new step of the task list as it is now; callers record just before a card change.
void recordTaskUndo(StateContainer& container);
// A new step of `before` when the current space's cards differ from `now` (order of the list
// aside); for the detail dialog, which learns what changed only when it closes.
void recordTaskEditUndo(StateContainer& container, const std::vector<Task>& before, const std::vector<Task>& now);

// Both do nothing for a viewer, with an empty stack, and when the next step belongs to a space
// that is not current: that step stays where it is.
void undoTaskChange(StateContainer& container);
void redoTaskChange(StateContainer& container);

}  // namespace velmora
