/*
 * Holds copies of a knot drag's starting data until the drag ends.
 */
#include "app/canvas/screen/curve_knot_drag.h"

namespace velmora {

void CurveKnotDrag::begin(std::size_t knot, const std::string& nodeId, const std::vector<QPointF>& points,
                          const std::vector<std::size_t>& handleIndices) {
  knot_ = knot;
  nodeId_ = nodeId;
  points_ = points;
  handleIndices_ = handleIndices;
  active_ = true;
  // Marked even when the values equal the former ones, whereas a repeated end() marks nothing.
  markChanged();
}

void CurveKnotDrag::end() {
  assign(knot_, std::nullopt);
  assign(nodeId_, std::nullopt);
  assign(points_, std::nullopt);
  assign(handleIndices_, std::nullopt);
  assign(active_, false);
}

}  // namespace velmora
