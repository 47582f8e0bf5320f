#pragma once

#include <cstddef>

#include "app/core/undo/undo_steps.h"
#include "app/data/records/task.h"

namespace velmora {

// The undo and redo steps of the tasks page. A step holds the cards that its change wrote and
// the space that was current when it was recorded; undo takes only the newest step, and only
// while its space is current, so undoing never rewrites another space's cards.
class TaskUndoHistory : public UndoSteps<Task, &taskToJson, &taskFromJson> {
 public:
  TaskUndoHistory();

  std::size_t undoCount() const { return undoStack().size(); }
  std::size_t redoCount() const { return redoStack().size(); }
};

}  // namespace velmora
