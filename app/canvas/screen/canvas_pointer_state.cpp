#include "app/canvas/screen/canvas_pointer_state.h"

namespace velmora {

void CanvasPointerState::moveTo(const QPointF& p) { assign(last_, p); }

void CanvasPointerState::setSeen() { assign(seen_, true); }

void CanvasPointerState::pressAt(const QPointF& p) { assign(downAt_, p); }

void CanvasPointerState::startPan(const QPointF& anchor) {
  assign(panning_, true);
  setPanAnchor(anchor);
}

void CanvasPointerState::setPanAnchor(const QPointF& anchor) { assign(panAnchor_, anchor); }

void CanvasPointerState::endPan() { assign(panning_, false); }

void CanvasPointerState::setFileDragOver(bool over) { assign(fileDragOver_, over); }

}  // namespace velmora
