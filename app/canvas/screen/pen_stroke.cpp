/*
 * Tracks the stroke being drawn and, separately, the drag of a finished one.
 */
#include "app/canvas/screen/pen_stroke.h"

namespace velmora {

void PenStroke::begin(const QPointF& first) {
  points_ = std::vector<QPointF>{first};
  markChanged();
}

void PenStroke::extend(const QPointF& point) {
  if (!points_) return;
  // Appended in place and marked by hand, so a new point does not need a whole new vector for
  // assign.
  points_->push_back(point);
  markChanged();
}

void PenStroke::end() { assign(points_, std::nullopt); }

void PenStroke::startMove(const std::string& id, const QPointF& at) {
  assign(movingId_, id);
  assign(dragLast_, at);
}

void PenStroke::setDragLast(const QPointF& at) { assign(dragLast_, at); }

void PenStroke::endMove() {
  assign(movingId_, std::nullopt);
  assign(dragLast_, std::nullopt);
}

}  // namespace velmora
