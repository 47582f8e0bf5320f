#pragma once

#include <optional>

#include <QPointF>

#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// The selection rectangle drawn with Shift on the empty canvas, between two screen points.
class CanvasMarquee : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  bool active() const { return active_; }
  const std::optional<QPointF>& start() const { return start_; }
  const std::optional<QPointF>& end() const { return end_; }

  void begin(const QPointF& p);
  void extendTo(const QPointF& p);
  void finish();

 private:
  bool active_ = false;
  std::optional<QPointF> start_;
  std::optional<QPointF> end_;
};

}  // namespace velmora
