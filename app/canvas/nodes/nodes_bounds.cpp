/*
 * Folds the node boxes into one rectangle, taking the least left and top and the greatest right
 * and bottom.
 */
#include "app/canvas/nodes/nodes_bounds.h"

#include <algorithm>

namespace velmora {

QRectF nodesBounds(const std::vector<MindMapNode>& nodes) {
  if (nodes.empty()) return {};
  // Starting from the first node keeps the origin out: nodes at x 100 and 300 give left 100, not
  // 0.
  double left = nodes.front().x();
  double top = nodes.front().y();
  double right = left + nodes.front().width();
  double bottom = top + nodes.front().height();
  for (const MindMapNode& node : nodes) {
    left = std::min(left, node.x());
    top = std::min(top, node.y());
    right = std::max(right, node.x() + node.width());
    bottom = std::max(bottom, node.y() + node.height());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace velmora
