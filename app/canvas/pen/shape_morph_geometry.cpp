/*
 * Computes the point lists for morphing a drawn stroke into its recognized shape, and the edits
 * made to such a shape afterwards. buildShapeMorph resamples the stroke, then takes the shape's
 * outline, resamples it to the same count and aligns it with the stroke, so that equal indices
 * form pairs. The edit functions work on the shape's few defining points instead and return a
 * changed copy; input they cannot use comes back unchanged.
 */
#include "app/canvas/pen/shape_morph_geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

namespace {

// The lower bound gives a short stroke enough points for a round outline. The upper one limits
// alignOutline, whose work grows with the square of the count: 600 points already mean 2 · 600 ·
// 600 = 720,000 distances.
constexpr std::size_t kMorphMinPoints = 48;
constexpr std::size_t kMorphMaxPoints = 600;

double morphLength(const QPointF& v) { return std::hypot(v.x(), v.y()); }

}  // namespace

QPointF centroidOf(const std::vector<QPointF>& points) {
  if (points.empty()) return {0, 0};
  QPointF sum(0, 0);
  for (const QPointF& p : points) sum += p;
  return sum / static_cast<double>(points.size());
}

std::vector<QPointF> resamplePolyline(const std::vector<QPointF>& points, std::size_t n, bool closed) {
  const QPointF first = points.empty() ? QPointF(0, 0) : points.front();
  if (points.size() < 2 || n < 2) return std::vector<QPointF>(n, first);
  std::vector<QPointF> path = points;
  // The way back to the start becomes a segment of its own, so its length counts and points are
  // placed on it too.
  if (closed) path.push_back(points.front());
  const std::vector<double> lengths = arcLengths(path);
  const double total = lengths.back();
  if (total < 1e-9) return std::vector<QPointF>(n, first);
  // A closed path has n steps, as its last point must not repeat the first: a perimeter of 40 with
  // n = 8 gives steps of 5, the last point at 35. An open path has n − 1, so the last point lands
  // on the end.
  const double step = closed ? total / static_cast<double>(n) : total / static_cast<double>(n - 1);
  std::vector<QPointF> resampled{first};
  // Never reset, because `at` only grows: the search passes along the path once for all points.
  std::size_t segment = 1;
  for (std::size_t i = 1; i < n; ++i) {
    const double at = step * static_cast<double>(i);
    while (segment < path.size() && lengths[segment] < at) ++segment;
    // Rounding can carry the last position just past the total length; the path's end stands in
    // for it.
    if (segment >= path.size()) {
      resampled.push_back(path.back());
      continue;
    }
    const double segmentLength = lengths[segment] - lengths[segment - 1];
    if (segmentLength < 1e-9) {
      resampled.push_back(path[segment - 1]);
      continue;
    }
    const double t = (at - lengths[segment - 1]) / segmentLength;
    resampled.push_back(path[segment - 1] + (path[segment] - path[segment - 1]) * t);
  }
  return resampled;
}

std::vector<QPointF> shapeOutline(const RecognizedShape& shape, std::size_t n) {
  const std::vector<QPointF>& p = shape.points;
  if (p.size() < 2) return p;
  switch (shape.kind) {
    case StiftForm::linie: return {p.front(), p.back()};
    case StiftForm::ellipse: {
      // The two points may be any opposite corners, depending on how the shape was drawn or
      // dragged; normalizing keeps width and height from being negative.
      const QRectF box = QRectF(p.front(), p.back()).normalized();
      std::vector<QPointF> outline;
      for (std::size_t j = 0; j < n; ++j) {
        // Increasing angles run clockwise on screen, where y grows downwards.
        const double angle = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
        outline.emplace_back(box.center().x() + std::cos(angle) * box.width() / 2,
                             box.center().y() + std::sin(angle) * box.height() / 2);
      }
      return outline;
    }
    case StiftForm::rechteck: {
      const QRectF box = QRectF(p.front(), p.back()).normalized();
      return {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    }
    case StiftForm::bogen:
      if (p.size() >= 3) return arcThroughPoints(p[0], p[1], p[2], static_cast<int>(n));
      return p;
    case StiftForm::dreieck:
    case StiftForm::vieleck:
    case StiftForm::kurve: return p;
  }
  return p;
}

std::vector<QPointF> alignOutline(const std::vector<QPointF>& target, const std::vector<QPointF>& source) {
  if (target.size() < 3 || source.empty()) return target;
  const std::size_t n = target.size();
  const std::size_t shared = std::min(n, source.size());
  const std::vector<QPointF> reversed(target.rbegin(), target.rend());
  const std::vector<QPointF>* bestList = &target;
  std::size_t bestRotation = 0;
  double bestCost = 0;
  bool any = false;
  // Stroke and outline may start at different places and run in opposite directions. Pairing them
  // as they stand would send points across the shape during the morph, so each start in both
  // directions is tried and the smallest sum of distances wins.
  for (const std::vector<QPointF>* candidate : {&target, &reversed}) {
    for (std::size_t r = 0; r < n; ++r) {
      double cost = 0;
      for (std::size_t i = 0; i < shared; ++i) cost += morphLength((*candidate)[(r + i) % n] - source[i]);
      if (!any || cost < bestCost) {
        any = true;
        bestCost = cost;
        bestList = candidate;
        bestRotation = r;
      }
    }
  }
  std::vector<QPointF> aligned;
  aligned.reserve(n);
  for (std::size_t i = 0; i < n; ++i) aligned.push_back((*bestList)[(bestRotation + i) % n]);
  return aligned;
}

ShapeMorph buildShapeMorph(const RecognizedShape& shape, const std::vector<QPointF>& drawn) {
  const std::size_t n = std::clamp(drawn.size(), kMorphMinPoints, kMorphMaxPoints);
  std::vector<QPointF> source = resamplePolyline(drawn, n, shape.closed);
  std::vector<QPointF> target = alignOutline(resamplePolyline(shapeOutline(shape, n), n, shape.closed), source);
  return {std::make_shared<const RecognizedShape>(shape), std::move(source), std::move(target), 0};
}

RecognizedShape scaleShape(const RecognizedShape& shape, double factor) {
  if (shape.points.size() < 2 || !std::isfinite(factor) || factor <= 0) return shape;
  const QPointF c = centroidOf(shape.points);
  RecognizedShape scaled = shape;
  // The centroid is fixed before the loop. With factor 2, (0, 0) and (10, 0) move about (5, 0) to
  // (−5, 0) and (15, 0).
  for (QPointF& p : scaled.points) p = c + (p - c) * factor;
  return scaled;
}

RecognizedShape dragShapeEnd(const RecognizedShape& shape, const QPointF& end) {
  if (shape.points.size() < 2) return shape;
  const QPointF first = shape.points.front();
  const QPointF from = shape.points.back() - first;
  const QPointF to = end - first;
  // The first test prevents a division by zero in scale. The second keeps the shape from
  // collapsing onto its first point, which would leave no direction for the next drag.
  if (morphLength(from) < 1e-6 || morphLength(to) < 1) return shape;
  const double scale = morphLength(to) / morphLength(from);
  const double turn = std::atan2(to.y(), to.x()) - std::atan2(from.y(), from.x());
  // Turn and scale in one matrix: dragging the end from (10, 0) to (0, 20) about the origin gives
  // c = 0 and s = 2, and (10, 0) lands on (0, 20).
  const double c = std::cos(turn) * scale;
  const double s = std::sin(turn) * scale;
  RecognizedShape dragged = shape;
  for (QPointF& p : dragged.points) {
    const QPointF v = p - first;
    p = first + QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
  }
  // Removes the rounding error of the rotation, so the end sits exactly on the requested point.
  dragged.points.back() = end;
  return dragged;
}

RecognizedShape moveArcEnd(const RecognizedShape& shape, const QPointF& end) {
  if (shape.points.size() < 3) return shape;
  RecognizedShape moved = shape;
  moved.points.resize(3);
  moved.points[2] = end;
  return moved;
}

RecognizedShape regularizeShape(const RecognizedShape& shape) {
  const std::vector<QPointF>& p = shape.points;
  if (p.size() < 2) return shape;
  RecognizedShape regular = shape;
  switch (shape.kind) {
    case StiftForm::linie: {
      const QPointF d = p.back() - p.front();
      const double step = std::numbers::pi / 12;
      // Rounds to the nearest multiple of 15° and keeps the length: a line towards (10, 2) stands
      // at about 11.3° and turns to 15°.
      const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
      const double length = morphLength(d);
      regular.points = {p.front(), p.front() + QPointF(std::cos(angle), std::sin(angle)) * length};
      regular.closed = false;
      return regular;
    }
    case StiftForm::ellipse:
    case StiftForm::rechteck: {
      const QRectF box = QRectF(p.front(), p.back()).normalized();
      // Half of the mean side: a box of 30 by 10 gives 10, hence a square of 20 about the same
      // centre.
      const double half = (box.width() + box.height()) / 4;
      regular.points = {box.center() - QPointF(half, half), box.center() + QPointF(half, half)};
      return regular;
    }
    case StiftForm::dreieck:
    case StiftForm::vieleck: {
      const QPointF c = centroidOf(p);
      double radius = 0;
      for (const QPointF& v : p) radius += morphLength(v - c);
      radius /= static_cast<double>(p.size());
      // The first vertex keeps its direction from the centroid, so the polygon is evened out
      // without being turned upright. The others follow at equal angles, 120° for a triangle, at
      // the mean distance.
      const double start = std::atan2(p.front().y() - c.y(), p.front().x() - c.x());
      for (std::size_t j = 0; j < p.size(); ++j) {
        const double angle = start + 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(p.size());
        regular.points[j] = c + QPointF(std::cos(angle), std::sin(angle)) * radius;
      }
      return regular;
    }
    // Arcs and free curves have no regular form here and stay as they are.
    case StiftForm::bogen:
    case StiftForm::kurve: return shape;
  }
  return shape;
}

}  // namespace velmora
