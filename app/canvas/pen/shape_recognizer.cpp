#include "app/canvas/pen/shape_recognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

namespace {

// Lengths at or below this are no length at all.
constexpr double kRecognizerDegenerate = 1e-9;
// A point this near the last kept one repeats it.
constexpr double kRecognizerDuplicate = 0.01;
// A simplified outline ending this near (× E) its start repeats its first vertex there.
constexpr double kRecognizerClosingDuplicate = 0.06;
// The closing cut looks for the way back to the start from this share of the first turn on.
constexpr double kRecognizerCutSearchStart = 0.6;
// Points nearer than this (× E) to the last one kept are thinned out before the turning, smoothing
// and outline steps. A hand slows down at the ends and at corners, and there the pointer reports
// pixel steps in every direction: the turning angles over them are noise that adds up to a full
// turn before the shape has closed, and their count makes the smoothing window reach far across
// the corners where the hand went fast.
constexpr double kRecognizerSpacing = 0.015;
// Vertices of the simplified outline nearer than this (× E) are the two ends of one rounded
// corner; the sides of a shape drawn as a polygon are far longer.
constexpr double kRecognizerCornerMerge = 0.1;
// A larger arc is a straight line drawn slightly bent.
constexpr double kRecognizerMaxArcRadius = 1e6;

double recognizerLength(const QPointF& v) { return std::hypot(v.x(), v.y()); }

double recognizerCross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

double distanceFromLine(const QPointF& p, const QPointF& a, const QPointF& b) {
  const double chord = recognizerLength(b - a);
  if (chord < kRecognizerDegenerate) return recognizerLength(p - a);
  return std::abs(recognizerCross(p - a, b - a)) / chord;
}

// The angle from the direction prev→at to at→next in degrees, in (−180, 180]; 0 when either
// segment has no length.
double turningDegrees(const QPointF& prev, const QPointF& at, const QPointF& next) {
  const QPointF in = at - prev;
  const QPointF out = next - at;
  if (recognizerLength(in) < kRecognizerDegenerate || recognizerLength(out) < kRecognizerDegenerate) return 0;
  double degrees = std::atan2(recognizerCross(in, out), QPointF::dotProduct(in, out)) * 180 / std::numbers::pi;
  if (degrees <= -180) degrees += 360;
  if (degrees > 180) degrees -= 360;
  return degrees;
}

double boxDiagonal(const QRectF& box) { return std::hypot(box.width(), box.height()); }

RecognizedShape freeCurve(std::vector<QPointF> points) { return {StiftForm::kurve, std::move(points), false}; }

}  // namespace

RecognizerThresholds RecognizerThresholds::forZoom(double zoom) {
  RecognizerThresholds thresholds;
  thresholds.minExtent = 8 / zoom;
  return thresholds;
}

std::string describeShape(const RecognizedShape& shape) {
  std::string text = stiftFormName(shape.kind);
  text += "(" + std::to_string(shape.points.size()) + " Punkte";
  if (shape.closed) text += ", geschlossen";
  return text + ")";
}

std::vector<QPointF> smoothPoints(const std::vector<QPointF>& points, double fraction) {
  const std::size_t n = points.size();
  if (n < 5) return points;
  const auto half = static_cast<std::size_t>(std::max(std::round(fraction * static_cast<double>(n)), 1.0));
  std::vector<QPointF> smoothed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= half ? i - half : 0;
    const std::size_t to = std::min(n - 1, i + half);
    QPointF sum(0, 0);
    for (std::size_t j = from; j <= to; ++j) sum += points[j];
    smoothed[i] = sum / static_cast<double>(to - from + 1);
  }
  smoothed.front() = points.front();
  smoothed.back() = points.back();
  return smoothed;
}

std::optional<std::size_t> closingCutIndex(const std::vector<QPointF>& points, double tol) {
  const std::size_t n = points.size();
  if (n < 8) return std::nullopt;
  double sum = 0;
  std::optional<std::size_t> turnEnd;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    sum += turningDegrees(points[i - 1], points[i], points[i + 1]);
    if (std::abs(sum) >= 360) {
      turnEnd = i + 1;
      break;
    }
  }
  if (!turnEnd) return std::nullopt;
  const std::size_t j = *turnEnd;
  const auto from = static_cast<std::size_t>(std::round(kRecognizerCutSearchStart * static_cast<double>(j)));
  std::optional<std::size_t> nearest;
  double nearestDistance = 0;
  for (std::size_t i = from; i < j; ++i) {
    const double d = recognizerLength(points[i] - points.front());
    if (!nearest || d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  if (nearest && nearestDistance <= tol) return *nearest + 1;
  return j;
}

std::optional<std::size_t> overshootCutIndex(const std::vector<QPointF>& points, double tol) {
  const std::size_t n = points.size();
  if (n < 8) return std::nullopt;
  const auto from = static_cast<std::size_t>(std::round(kRecognizerCutSearchStart * static_cast<double>(n)));
  std::optional<std::size_t> nearest;
  double nearestDistance = 0;
  for (std::size_t i = from; i < n; ++i) {
    const double d = recognizerLength(points[i] - points.front());
    if (!nearest || d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  if (nearest && nearestDistance <= tol) return *nearest + 1;
  return std::nullopt;
}

std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, double tol) {
  const std::size_t n = points.size();
  if (n < 3) return points;
  // The recursion of the method as a work list, so a long stroke cannot exhaust the stack.
  std::vector<bool> kept(n, false);
  kept.front() = true;
  kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> pending{{0, n - 1}};
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (last - first < 2) continue;
    std::size_t farthest = first + 1;
    double farthestDistance = -1;
    for (std::size_t k = first + 1; k < last; ++k) {
      const double d = distanceFromLine(points[k], points[first], points[last]);
      if (d > farthestDistance) {
        farthest = k;
        farthestDistance = d;
      }
    }
    if (farthestDistance > tol) {
      kept[farthest] = true;
      pending.emplace_back(first, farthest);
      pending.emplace_back(farthest, last);
    }
  }
  std::vector<QPointF> simplified;
  for (std::size_t i = 0; i < n; ++i) {
    if (kept[i]) simplified.push_back(points[i]);
  }
  return simplified;
}

double totalTurning(const std::vector<QPointF>& points) {
  double sum = 0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) sum += turningDegrees(points[i - 1], points[i], points[i + 1]);
  return sum;
}

std::optional<double> circularity(const std::vector<QPointF>& points) {
  const std::size_t n = points.size();
  if (n < 3) return std::nullopt;
  double perimeter = 0;
  double shoelace = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF& a = points[i];
    const QPointF& b = points[(i + 1) % n];
    perimeter += recognizerLength(b - a);
    shoelace += recognizerCross(a, b);
  }
  if (perimeter < kRecognizerDegenerate) return std::nullopt;
  const double area = std::abs(shoelace) / 2;
  return 4 * std::numbers::pi * area / (perimeter * perimeter);
}

std::vector<QPointF> findCorners(const std::vector<QPointF>& outline, double extent, double cornerDegrees) {
  std::vector<QPointF> copy = outline;
  if (copy.size() >= 3 && recognizerLength(copy.back() - copy.front()) <= kRecognizerClosingDuplicate * extent) {
    copy.pop_back();
  }
  const std::size_t n = copy.size();
  if (n < 3) return copy;
  std::vector<QPointF> corners;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF& prev = copy[(i + n - 1) % n];
    const QPointF& next = copy[(i + 1) % n];
    if (std::abs(turningDegrees(prev, copy[i], next)) > cornerDegrees) corners.push_back(copy[i]);
  }
  return corners;
}

bool fitsPolygon(const std::vector<QPointF>& outline, const std::vector<QPointF>& corners, double polygonTolerance) {
  if (corners.size() < 3) return false;
  std::vector<std::size_t> indices;
  for (const QPointF& corner : corners) {
    // Corners are the outline's own points, so they are found by their exact coordinates.
    const auto found = std::find_if(outline.begin(), outline.end(), [&](const QPointF& p) {
      return p.x() == corner.x() && p.y() == corner.y();
    });
    if (found == outline.end()) return false;
    indices.push_back(static_cast<std::size_t>(found - outline.begin()));
  }
  std::sort(indices.begin(), indices.end());
  auto sideFits = [&](const std::vector<QPointF>& side) {
    if (side.size() < 3) return true;
    const double chord = recognizerLength(side.back() - side.front());
    if (chord < kRecognizerDegenerate) return true;
    double farthest = 0;
    for (const QPointF& p : side) farthest = std::max(farthest, distanceFromLine(p, side.front(), side.back()));
    return farthest / chord <= polygonTolerance;
  };
  for (std::size_t c = 0; c + 1 < indices.size(); ++c) {
    const std::vector<QPointF> side(outline.begin() + static_cast<std::ptrdiff_t>(indices[c]),
                                    outline.begin() + static_cast<std::ptrdiff_t>(indices[c + 1]) + 1);
    if (!sideFits(side)) return false;
  }
  // The last side runs from the last corner through the end of the outline and on from its start.
  std::vector<QPointF> closing(outline.begin() + static_cast<std::ptrdiff_t>(indices.back()), outline.end());
  closing.insert(closing.end(), outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(indices.front()) + 1);
  return sideFits(closing);
}

bool matchesBoxCorners(const std::vector<QPointF>& corners, const QRectF& box, double tolerance) {
  if (corners.empty()) return false;
  const double limit = tolerance * boxDiagonal(box);
  for (const QPointF& boxCorner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}) {
    double nearest = recognizerLength(corners.front() - boxCorner);
    for (const QPointF& vertex : corners) nearest = std::min(nearest, recognizerLength(vertex - boxCorner));
    if (nearest > limit) return false;
  }
  return true;
}

bool isStraight(const std::vector<QPointF>& points, double lineTolerance) {
  if (points.empty()) return false;
  const double chord = recognizerLength(points.back() - points.front());
  if (chord < kRecognizerDegenerate) return false;
  return std::all_of(points.begin(), points.end(), [&](const QPointF& p) {
    return distanceFromLine(p, points.front(), points.back()) <= lineTolerance * chord;
  });
}

bool fitsArc(const std::vector<QPointF>& points, double tol) {
  const std::size_t n = points.size();
  if (n < 5) return false;
  const std::optional<CircleThroughPoints> circle = circleThroughPoints(points.front(), points[n / 2], points.back());
  if (!circle || !std::isfinite(circle->radius) || circle->radius > kRecognizerMaxArcRadius) return false;
  return std::all_of(points.begin(), points.end(), [&](const QPointF& p) {
    return std::abs(recognizerLength(p - circle->centre) - circle->radius) <= tol;
  });
}

RecognizedShape recognizeShape(const std::vector<QPointF>& points, const RecognizerThresholds& t) {
  std::vector<QPointF> d;
  for (const QPointF& p : points) {
    if (d.empty() || recognizerLength(p - d.back()) > kRecognizerDuplicate) d.push_back(p);
  }
  if (d.size() < 4) return freeCurve(std::move(d));
  const QRectF strokeBox = pointsBoundingBox(d);
  const double extent = boxDiagonal(strokeBox);
  if (extent < t.minExtent) return freeCurve(std::move(d));

  std::vector<QPointF> spaced{d.front()};
  for (std::size_t i = 1; i + 1 < d.size(); ++i) {
    if (recognizerLength(d[i] - spaced.back()) >= kRecognizerSpacing * extent) spaced.push_back(d[i]);
  }
  spaced.push_back(d.back());

  // Whether the ends meet is a question of the stroke as drawn, not of the cut one.
  const bool closed = recognizerLength(d.back() - d.front()) < t.closeGap * extent;

  // A stroke drawn once round and on past its start is cut where it came back to the start.
  std::vector<QPointF> c = spaced;
  std::optional<std::size_t> cut = closingCutIndex(spaced, t.cutTolerance * extent);
  // The turning adds up to the direction of the last step less that of the first, and those steps
  // are the least certain of the stroke: the press point passes the pointer filter unsmoothed and
  // the hand slows to a stop at the end, so a pixel or two of jitter turns each of them by tens of
  // degrees. A stroke that ran on only a little past its start then falls short of a full turn,
  // and uncut its overlap costs it the roundness of a circle. A closed stroke that came back to
  // its start and went on is cut there all the same.
  if (!cut && closed) cut = overshootCutIndex(spaced, t.cutTolerance * extent);
  if (cut && *cut >= 1) c.resize(*cut);
  const std::vector<QPointF> s = smoothPoints(c, t.smoothingFraction);
  // The outline and the roundness are read on the unsmoothed points: smoothing cuts the corners
  // of a drawn polygon, so that each comes out as two bends too shallow to count, and it makes a
  // pentagon as round as a circle. The simplification tolerance already rides over the wobble.
  std::vector<QPointF> r = simplifyPolyline(c, t.simplifyTolerance * extent);
  // A corner the hand rounded leaves two vertices close together, each turning by half the
  // corner, too little to count; they are one vertex, in the middle between them.
  for (std::size_t i = 1; i + 2 < r.size();) {
    if (recognizerLength(r[i + 1] - r[i]) <= kRecognizerCornerMerge * extent) {
      r[i] = (r[i] + r[i + 1]) / 2;
      r.erase(r.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }

  bool round = false;
  if (!closed) {
    const double turning = totalTurning(s);
    const std::optional<double> roundness = circularity(s);
    round = turning != 0 && std::abs(turning) >= t.minTurnDegrees && roundness && *roundness >= t.openCircularity;
  }

  if (closed || round) {
    const std::optional<double> roundness = circularity(closed ? r : s);
    if (roundness && *roundness >= (closed ? t.closedCircularity : t.openCircularity)) {
      const QRectF box = pointsBoundingBox(s);
      const QPointF centre = box.center();
      const double radius = (box.width() + box.height()) / 4;
      return {StiftForm::ellipse, {centre - QPointF(radius, radius), centre + QPointF(radius, radius)}, true};
    }
    const std::vector<QPointF> corners = findCorners(r, extent, t.cornerDegrees);
    if (fitsPolygon(r, corners, t.polygonTolerance)) {
      if (corners.size() == 3) return {StiftForm::dreieck, corners, true};
      if (corners.size() == 4) {
        if (matchesBoxCorners(corners, strokeBox, t.boxCornerTolerance)) {
          return {StiftForm::rechteck, {strokeBox.topLeft(), strokeBox.bottomRight()}, true};
        }
        return {StiftForm::vieleck, corners, true};
      }
      return {StiftForm::vieleck, corners, true};
    }
    return freeCurve(std::move(r));
  }

  if (isStraight(s, t.lineTolerance)) return {StiftForm::linie, {d.front(), d.back()}, false};
  if (fitsArc(s, t.arcTolerance * extent)) return {StiftForm::bogen, {s.front(), s[s.size() / 2], s.back()}, false};
  return freeCurve(std::move(r));
}

}  // namespace velmora
