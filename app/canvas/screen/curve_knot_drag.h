#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// A knot drag of the selected free curve: the knot (its place in handleIndices), the curve, its
// points as the drag began and the knots kept while it runs.
class CurveKnotDrag : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  bool active() const { return active_; }
  const std::optional<std::size_t>& knot() const { return knot_; }
  const std::optional<std::string>& nodeId() const { return nodeId_; }
  const std::optional<std::vector<QPointF>>& points() const { return points_; }
  const std::optional<std::vector<std::size_t>>& handleIndices() const { return handleIndices_; }

  void begin(std::size_t knot, const std::string& nodeId, const std::vector<QPointF>& points,
             const std::vector<std::size_t>& handleIndices);
  void end();

 private:
  bool active_ = false;
  std::optional<std::size_t> knot_;
  std::optional<std::string> nodeId_;
  std::optional<std::vector<QPointF>> points_;
  std::optional<std::vector<std::size_t>> handleIndices_;
};

}  // namespace velmora
