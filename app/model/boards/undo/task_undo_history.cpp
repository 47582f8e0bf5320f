/*
 * Sets the rule by which only the newest step counts.
 */
#include "app/model/boards/undo/task_undo_history.h"

namespace velmora {

TaskUndoHistory::TaskUndoHistory() : UndoSteps(UndoScopeRule::newestOnly) {}

}  // namespace velmora
