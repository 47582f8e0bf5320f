/*
 * Stores the view through assign, so setting an equal value marks no change. At scale 2 and offset
 * (10, 10), canvas point (5, 5) appears at (20, 20).
 */
#include "app/canvas/screen/canvas_viewport.h"

namespace velmora {

void CanvasViewport::setScale(double scale) { assign(scale_, scale); }

void CanvasViewport::setOffset(const QPointF& offset) { assign(offset_, offset); }

void CanvasViewport::setTransform(double scale, const QPointF& offset) {
  setScale(scale);
  setOffset(offset);
}

void CanvasViewport::setCanvasSize(const QSizeF& size) { assign(canvasSize_, size); }

void CanvasViewport::showBrainstorm(const std::string& brainstormId, double scale, const QPointF& offset) {
  setTransform(scale, offset);
  assign(brainstormId_, brainstormId);
}

}  // namespace velmora
