/*
 * Turns the pending mark into the last update's result, clearing it.
 */
#include "app/canvas/screen/canvas_state_group.h"

#include <utility>

namespace velmora {

bool CanvasStateGroup::settle() {
  changedInLastUpdate_ = std::exchange(pending_, false);
  return changedInLastUpdate_;
}

}  // namespace velmora
