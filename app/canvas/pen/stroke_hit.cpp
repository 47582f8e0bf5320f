/*
 * Finds the pen node whose drawn line lies under a screen point. hitStroke converts the point and
 * the pixel radius to canvas units once, and strokeNear measures the distance to a node's outline
 * side by side.
 */
#include "app/canvas/pen/stroke_hit.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

namespace {

constexpr double kStrokeHitPixels = 12;

}  // namespace

double distanceToSegment(const QPointF& c, const QPointF& a, const QPointF& b) {
  const QPointF ab = b - a;
  const double squared = QPointF::dotProduct(ab, ab);
  if (squared < 1e-9) return std::hypot(c.x() - a.x(), c.y() - a.y());
  // The clamp keeps the nearest point on the segment: for a = (0, 0), b = (10, 0) and c = (14, 3),
  // t drops from 1.4 to 1 and the distance is 5, not 3.
  const double t = std::clamp(QPointF::dotProduct(c - a, ab) / squared, 0.0, 1.0);
  const QPointF nearest = a + ab * t;
  return std::hypot(c.x() - nearest.x(), c.y() - nearest.y());
}

std::array<QPointF, 4> boxCornersOf(const QPointF& a, const QPointF& b) {
  const double left = std::min(a.x(), b.x());
  const double right = std::max(a.x(), b.x());
  const double top = std::min(a.y(), b.y());
  const double bottom = std::max(a.y(), b.y());
  return {QPointF(left, top), QPointF(right, top), QPointF(right, bottom), QPointF(left, bottom)};
}

bool strokeNear(const MindMapNode& node, const QPointF& c, double r) {
  std::vector<QPointF> outline = penStrokePoints(node);
  if (outline.size() < 2) return false;
  const StiftForm kind = penKindOf(node);
  if (kind == StiftForm::ellipse || kind == StiftForm::rechteck) {
    const std::array<QPointF, 4> corners = boxCornersOf(outline.front(), outline.back());
    outline.assign(corners.begin(), corners.end());
  }
  for (std::size_t i = 1; i < outline.size(); ++i) {
    if (distanceToSegment(c, outline[i - 1], outline[i]) <= r) return true;
  }
  // Two points would only give the same side again, so closing needs three.
  const bool closes = kind != StiftForm::linie && kind != StiftForm::kurve && outline.size() >= 3;
  return closes && distanceToSegment(c, outline.back(), outline.front()) <= r;
}

std::optional<MindMapNode> hitStroke(const QPointF& screenPoint, const std::vector<MindMapNode>& nodes, double zoom,
                                     const QPointF& offset) {
  // Undoes screen = canvas × zoom + offset. The radius shrinks likewise: at zoom 2, 12 pixels are
  // 6 canvas units.
  const QPointF c = (screenPoint - offset) / zoom;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (isPenNode(*it) && strokeNear(*it, c, kStrokeHitPixels / zoom)) return *it;
  }
  return std::nullopt;
}

}  // namespace velmora
