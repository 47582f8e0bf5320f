#include "app/canvas/panels/minimap_geometry.h"

#include <algorithm>

#include "app/canvas/painters/minimap_painter.h"

namespace velmora {

QRectF minimapBounds(const std::vector<MindMapNode>& nodes, QPointF viewOffset, double zoom, QSizeF canvasSize) {
  if (nodes.empty()) return {0, 0, canvasSize.width(), canvasSize.height()};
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
  const QPointF visibleTopLeft = -viewOffset / zoom;
  left = std::min(left, visibleTopLeft.x());
  top = std::min(top, visibleTopLeft.y());
  right = std::max(right, visibleTopLeft.x() + canvasSize.width() / zoom);
  bottom = std::max(bottom, visibleTopLeft.y() + canvasSize.height() / zoom);
  return QRectF(QPointF(left, top), QPointF(right, bottom))
      .adjusted(-kMinimapBoundsMargin, -kMinimapBoundsMargin, kMinimapBoundsMargin, kMinimapBoundsMargin);
}

QPointF minimapToCanvas(QPointF mapPoint, const QRectF& bounds) {
  const double s = std::min(MinimapPainter::kWidth / bounds.width(), MinimapPainter::kHeight / bounds.height());
  const QPointF margins((MinimapPainter::kWidth - bounds.width() * s) / 2,
                        (MinimapPainter::kHeight - bounds.height() * s) / 2);
  return bounds.topLeft() + (mapPoint - margins) / s;
}

QPointF offsetCentring(QPointF canvasPoint, double zoom, QSizeF canvasSize) {
  return QPointF(canvasSize.width() / 2, canvasSize.height() / 2) - canvasPoint * zoom;
}

}  // namespace velmora
