/*
 * Picks a knot of a curve near a point and bends the curve when that knot is moved. nearestKnot
 * returns a position in the knot list, not a point index, and deformAtKnot takes the same kind of
 * value. The falloff is measured along the curve, so unevenly spaced points still follow smoothly.
 */
#include "app/canvas/pen/curve_knots.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

std::vector<QPointF> deformAtKnot(const std::vector<QPointF>& points, const std::vector<std::size_t>& knots,
                                  std::size_t knot, const QPointF& target) {
  std::vector<QPointF> deformed = points;
  if (knot >= knots.size() || knots[knot] >= points.size()) return deformed;
  const std::size_t a = knots[knot];
  const QPointF delta = target - points[a];
  if (std::hypot(delta.x(), delta.y()) < 1e-12) return deformed;
  const std::vector<double> s = arcLengths(points);
  const auto lengthAt = [&](std::size_t index) { return s[std::min(index, s.size() - 1)]; };
  const double previous = knot > 0 ? lengthAt(knots[knot - 1]) : s.front();
  const double next = knot + 1 < knots.size() ? lengthAt(knots[knot + 1]) : s.back();
  for (std::size_t j = 0; j < points.size(); ++j) {
    const double l = std::abs(s[j] - s[a]);
    if (l < 1e-9) {
      deformed[j] += delta;
      continue;
    }
    // The reach is the length to the neighbouring knot on this point's side. Halfway there (l = 5,
    // t = 10) u is 0.5, eased is 0.5 and the point moves by half of delta.
    const double t = s[j] >= s[a] ? next - s[a] : s[a] - previous;
    // Skips a side without length before the division, and keeps the neighbour itself (l = t) in
    // place.
    if (t < 1e-9 || l >= t) continue;
    const double u = std::clamp(l / t, 0.0, 1.0);
    const double eased = u * u * u * (u * (6 * u - 15) + 10);
    deformed[j] += delta * (1 - eased);
  }
  return deformed;
}

std::optional<std::size_t> nearestKnot(const std::vector<QPointF>& points, const std::vector<std::size_t>& knots,
                                       const QPointF& c, double radius) {
  std::optional<std::size_t> best;
  double bestDistance = radius;
  // From the last to the first, "at most as far" replacing: ties go to the lowest index.
  for (std::size_t k = knots.size(); k-- > 0;) {
    if (knots[k] >= points.size()) continue;
    const QPointF d = points[knots[k]] - c;
    const double distance = std::hypot(d.x(), d.y());
    if (distance <= bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace velmora
