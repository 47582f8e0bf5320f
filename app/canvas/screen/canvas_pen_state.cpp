/*
 * Stores the pen's settings through the group's assign; switching off with setActive alone keeps
 * the eraser setting, while toggle clears it.
 */
#include "app/canvas/screen/canvas_pen_state.h"

namespace velmora {

void CanvasPenState::setActive(bool active) { assign(active_, active); }

void CanvasPenState::toggle() {
  setActive(!active_);
  if (!active_) setErasing(false);
}

void CanvasPenState::setErasing(bool erasing) { assign(erasing_, erasing); }

void CanvasPenState::setColor(std::int64_t color) { assign(color_, color); }

void CanvasPenState::setWidth(double width) { assign(width_, width); }

}  // namespace velmora
