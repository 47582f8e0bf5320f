/*
 * Finds the canvas area the map covers and turns a point on the map back into a view offset.
 * minimapToCanvas needs the same bounds the map was drawn with; its result goes on to
 * offsetCentring.
 */
#include "app/canvas/panels/minimap_geometry.h"

#include <algorithm>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/canvas/painters/minimap_painter.h"

namespace velmora {

QRectF minimapBounds(const std::optional<QRectF>& nodeBounds, QPointF viewOffset, double zoom, QSizeF canvasSize) {
  if (!nodeBounds) return {0, 0, canvasSize.width(), canvasSize.height()};
  // Canvas point p stands at p * zoom + viewOffset in the view, so offset -200 at zoom 2 puts
  // canvas x = 100 at the left edge. Zoom must not be 0.
  const QPointF visibleTopLeft = -viewOffset / zoom;
  const double left = std::min(nodeBounds->left(), visibleTopLeft.x());
  const double top = std::min(nodeBounds->top(), visibleTopLeft.y());
  const double right = std::max(nodeBounds->right(), visibleTopLeft.x() + canvasSize.width() / zoom);
  const double bottom = std::max(nodeBounds->bottom(), visibleTopLeft.y() + canvasSize.height() / zoom);
  return QRectF(QPointF(left, top), QPointF(right, bottom))
      .adjusted(-kMinimapBoundsMargin, -kMinimapBoundsMargin, kMinimapBoundsMargin, kMinimapBoundsMargin);
}

QRectF minimapBounds(const std::vector<MindMapNode>& nodes, QPointF viewOffset, double zoom, QSizeF canvasSize) {
  return minimapBounds(nodes.empty() ? std::nullopt : std::optional<QRectF>(nodesBounds(nodes)), viewOffset, zoom,
                       canvasSize);
}

QPointF minimapToCanvas(QPointF mapPoint, const QRectF& bounds) {
  const double s = std::min(MinimapPainter::kWidth / bounds.width(), MinimapPainter::kHeight / bounds.height());
  // Bounds of 400 × 200 give s = min(0.45, 0.6) = 0.45 and margins (0, 15), so map point (90, 60)
  // lands 200 and 100 in: the middle.
  const QPointF margins((MinimapPainter::kWidth - bounds.width() * s) / 2,
                        (MinimapPainter::kHeight - bounds.height() * s) / 2);
  return bounds.topLeft() + (mapPoint - margins) / s;
}

QPointF offsetCentring(QPointF canvasPoint, double zoom, QSizeF canvasSize) {
  return QPointF(canvasSize.width() / 2, canvasSize.height() / 2) - canvasPoint * zoom;
}

}  // namespace velmora
