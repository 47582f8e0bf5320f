/*
 * Makes colours, pens, arrow heads and dashes for strokes. Dashes come in two ways: dashedCopy
 * cuts a path, flattened to polylines, into a new path of 6 on and 4 off, while drawDashedEdge
 * draws a straight line at once with the painter's current pen, 5 on and 5 off.
 */
#include "app/canvas/painters/painter_strokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QPainter>
#include <QPolygonF>

namespace velmora {

namespace {

// The pieces [from, to] of a polyline measured along its length, each added as its own contour.
class PolylineWalker {
 public:
  explicit PolylineWalker(const QPolygonF& polygon) : points_(polygon) {
    // Entry i is the distance along the line from the start to point i, so the leading 0 keeps
    // both lists in step.
    lengths_.push_back(0);
    for (qsizetype i = 1; i < points_.size(); ++i) {
      const QPointF d = points_[i] - points_[i - 1];
      lengths_.push_back(lengths_.back() + std::hypot(d.x(), d.y()));
    }
  }
  double length() const { return lengths_.back(); }

  void addPiece(QPainterPath& out, double from, double to) const {
    out.moveTo(pointAt(from));
    for (std::size_t i = 1; i < lengths_.size(); ++i) {
      // Strict on both sides, because pointAt adds the two ends itself.
      if (lengths_[i] > from && lengths_[i] < to) out.lineTo(points_[static_cast<qsizetype>(i)]);
    }
    out.lineTo(pointAt(to));
  }

 private:
  QPointF pointAt(double at) const {
    // Finds the first point beyond `at`, which must not be negative, or i - 1 would underflow.
    // With lengths 0, 10, 30 and `at` 15, i is 2 and t is 5 / 20 = 0.25. Repeated points are
    // stepped over.
    const auto after = std::upper_bound(lengths_.begin(), lengths_.end(), at);
    if (after == lengths_.end()) return points_.back();
    const std::size_t i = static_cast<std::size_t>(after - lengths_.begin());
    const double span = lengths_[i] - lengths_[i - 1];
    const double t = span > 0 ? (at - lengths_[i - 1]) / span : 0;
    const QPointF a = points_[static_cast<qsizetype>(i - 1)];
    const QPointF b = points_[static_cast<qsizetype>(i)];
    return a + (b - a) * t;
  }

  QPolygonF points_;
  std::vector<double> lengths_;
};

}  // namespace

QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return color;
}

QPen roundPen(const QColor& color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

double connectionStrokeScale(double zoom) { return std::clamp(zoom, 0.5, 1.5); }

bool connectionArrowHeadsShown(double zoom) {
  // About where a node of the usual size stops showing its border and shadow.
  constexpr double kLeastZoom = 0.15;
  return zoom >= kLeastZoom;
}

void drawArrowHead(QPainter& painter, const QPointF& from, const QPointF& tip, double strokeScale) {
  // `from` gives only the direction; its distance from the tip does not change the size of the
  // head.
  const double angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
  const double length = 8 * strokeScale;
  constexpr double spread = std::numbers::pi / 6;
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length);
  head.moveTo(tip);
  head.lineTo(tip - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length);
  painter.strokePath(head, painter.pen());
}

QPainterPath dashedCopy(const QPainterPath& path) {
  QPainterPath dashes;
  for (const QPolygonF& contour : path.toSubpathPolygons()) {
    if (contour.size() < 2) continue;
    const PolylineWalker walker(contour);
    const double length = walker.length();
    // A contour 23 long gives 0–6, 10–16 and a shortened 20–23. The pattern starts afresh on each
    // contour.
    for (double d = 0; d < length; d += 10) walker.addPiece(dashes, d, d + std::min(6.0, length - d));
  }
  return dashes;
}

void drawDashedEdge(QPainter& painter, const QPointF& a, const QPointF& b) {
  const QPointF delta = b - a;
  const double length = std::hypot(delta.x(), delta.y());
  // Two equal points have no direction, and the division below would be by zero.
  if (length <= 0) return;
  const QPointF unit = delta / length;
  bool drawing = true;
  for (double m = 0; m < length; m += 5, drawing = !drawing) {
    if (drawing) painter.drawLine(a + unit * m, a + unit * std::min(m + 5, length));
  }
}

}  // namespace velmora
