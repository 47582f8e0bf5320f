#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "app/canvas/pen/stroke_smoother.h"
#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// What the pen does right now: the stroke being drawn (canvas points) with its smoothing, or a
// drawn stroke being moved. Each point drawn changes only this group, which the strokes' layer shows.
class PenStroke : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::optional<std::vector<QPointF>>& points() const { return points_; }
  StrokeSmoother& smoother() { return smoother_; }
  // The pen node being dragged and the last pointer position (screen) of that drag.
  const std::optional<std::string>& movingId() const { return movingId_; }
  const std::optional<QPointF>& dragLast() const { return dragLast_; }

  void begin(const QPointF& first);
  void extend(const QPointF& point);
  void end();
  void startMove(const std::string& id, const QPointF& at);
  void setDragLast(const QPointF& at);
  void endMove();

 private:
  std::optional<std::vector<QPointF>> points_;
  StrokeSmoother smoother_;
  std::optional<std::string> movingId_;
  std::optional<QPointF> dragLast_;
};

}  // namespace velmora
