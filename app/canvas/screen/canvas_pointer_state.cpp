/*
 * Records pointer positions by plain writes, and the pan, hover and file-drag values through the
 * group's assign.
 */
#include "app/canvas/screen/canvas_pointer_state.h"

namespace velmora {

void CanvasPointerState::moveTo(const QPointF& p) { last_ = p; }

void CanvasPointerState::setSeen() { seen_ = true; }

void CanvasPointerState::pressAt(const QPointF& p) { downAt_ = p; }

void CanvasPointerState::startPan(const QPointF& anchor) {
  assign(panning_, true);
  setPanAnchor(anchor);
}

// Drag pans on empty canvas and pinches call this directly and leave panning_ off.
void CanvasPointerState::setPanAnchor(const QPointF& anchor) { panAnchor_ = anchor; }

void CanvasPointerState::endPan() { assign(panning_, false); }

void CanvasPointerState::hoverConnection(const std::optional<ConnectionRoute>& route) {
  assign(hoveredConnection_, route);
}

void CanvasPointerState::setFileDragOver(bool over) { assign(fileDragOver_, over); }

}  // namespace velmora
