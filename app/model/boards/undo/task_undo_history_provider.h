#pragma once

#include <memory>

#include "app/model/boards/undo/task_undo_history.h"
#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"

namespace velmora {

// The one history of the tasks page. A new, empty one at every opening of a profile: a
// snapshot of one profile's cards must never be restored into another profile's boxes.
inline const Provider<std::shared_ptr<TaskUndoHistory>> taskUndoHistoryProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  return std::make_shared<TaskUndoHistory>();
}};

}  // namespace velmora
