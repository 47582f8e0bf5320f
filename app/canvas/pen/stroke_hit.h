#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QPointF>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The distance from c to the segment a–b; from c to a when the segment has no length.
double distanceToSegment(const QPointF& c, const QPointF& a, const QPointF& b);
// Top-left, top-right, bottom-right and bottom-left of the box spanned by two points.
std::array<QPointF, 4> boxCornersOf(const QPointF& a, const QPointF& b);
// The drawn line of the pen node passes within r of the canvas point c. Ellipses and rectangles
// are hit along their box, closed kinds along their closing side too. A node with fewer than two
// readable points is never near.
bool strokeNear(const MindMapNode& node, const QPointF& c, double r);

// The topmost pen node (the last in the list) whose line passes within 12 screen pixels of the
// screen point, shown at `zoom` and `offset`.
std::optional<MindMapNode> hitStroke(const QPointF& screenPoint, const std::vector<MindMapNode>& nodes, double zoom,
                                     const QPointF& offset);

}  // namespace velmora
