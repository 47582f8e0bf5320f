#pragma once

#include <optional>
#include <string>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// What the canvas area shows: canvas point p is shown at p × scale + offset pixels of an area of
// canvasSize, for the brainstorm whose view this is. A pan or a zoom changes only this group.
class CanvasViewport : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  double scale() const { return scale_; }
  const QPointF& offset() const { return offset_; }
  const QSizeF& canvasSize() const { return canvasSize_; }
  // The brainstorm whose stored view this is; none before the first one was restored.
  const std::optional<std::string>& brainstormId() const { return brainstormId_; }

  void setScale(double scale);
  void setOffset(const QPointF& offset);
  void panBy(const QPointF& delta) { setOffset(offset_ + delta); }
  // Scale and offset at once, as a zoom about a point or a fit sets them.
  void setTransform(double scale, const QPointF& offset);
  // Zoom 1 with the canvas origin at the area's corner.
  void reset() { setTransform(1.0, QPointF(0, 0)); }
  void setCanvasSize(const QSizeF& size);
  // The stored view of a brainstorm became the shown one.
  void showBrainstorm(const std::string& brainstormId, double scale, const QPointF& offset);

  QPointF toCanvas(const QPointF& screen) const { return (screen - offset_) / scale_; }
  QPointF toScreen(const QPointF& canvas) const { return canvas * scale_ + offset_; }
  // The canvas rectangle that an area of `size` pixels shows.
  QRectF visibleCanvasRect(const QSizeF& size) const { return {-offset_ / scale_, size / scale_}; }

 private:
  double scale_ = 1.0;
  QPointF offset_{0, 0};
  QSizeF canvasSize_{800, 600};
  std::optional<std::string> brainstormId_;
};

}  // namespace velmora
