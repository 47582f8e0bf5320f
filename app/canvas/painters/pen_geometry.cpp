/*
 * Reads pen strokes from their nodes and does the geometry for drawing and editing them. A node's
 * point text is parsed into fractions of its box and then placed in canvas units, while its `size`
 * text names the kind of stroke. The remaining functions work on plain point lists: bounding
 * boxes, arcs through three points, lengths along a polyline and the choice of handle points. All
 * of them are free of shared state, and unreadable text is skipped or read as a free curve.
 */
#include "app/canvas/painters/pen_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace velmora {

namespace {

// stiftFormNamed searches this list, so a kind left out of it would be read back as kurve.
constexpr StiftForm kAllStiftForms[] = {StiftForm::linie,   StiftForm::ellipse, StiftForm::rechteck, StiftForm::dreieck,
                                        StiftForm::vieleck, StiftForm::bogen,   StiftForm::kurve};

bool isPenPointsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<double> penCoordinate(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "1.5px" stops early and is refused. from_chars also accepts
  // "inf" and "nan", hence the check for a finite value.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The angle brought into (−π, π].
double halfTurnRange(double angle) {
  while (angle > std::numbers::pi) angle -= 2 * std::numbers::pi;
  while (angle <= -std::numbers::pi) angle += 2 * std::numbers::pi;
  return angle;
}

double arcSweepSign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

// These names are also what stiftFormNamed matches, so changing one makes nodes stored under the
// old name read as kurve.
const char* stiftFormName(StiftForm form) {
  switch (form) {
    case StiftForm::linie: return "linie";
    case StiftForm::ellipse: return "ellipse";
    case StiftForm::rechteck: return "rechteck";
    case StiftForm::dreieck: return "dreieck";
    case StiftForm::vieleck: return "vieleck";
    case StiftForm::bogen: return "bogen";
    case StiftForm::kurve: return "kurve";
  }
  return "kurve";
}

bool isPenNode(const MindMapNode& node) { return node.shape() == "pen"; }

double penExtent(double side) { return std::abs(side) < 1 ? 1 : side; }

std::vector<QPointF> parsePenPoints(const std::optional<std::string>& text) {
  std::vector<QPointF> points;
  if (!text) return points;
  const std::string_view all(*text);
  std::size_t at = 0;
  while (at < all.size()) {
    while (at < all.size() && isPenPointsBlank(all[at])) ++at;
    std::size_t end = at;
    while (end < all.size() && !isPenPointsBlank(all[end])) ++end;
    // Only blanks were left at the end of the text.
    if (end == at) break;
    const std::string_view piece = all.substr(at, end - at);
    // Moved on before the checks, so that a skipped piece cannot hold the loop in place.
    at = end;
    const std::size_t comma = piece.find(',');
    // Exactly one comma is required: "0,0 3;4 1,2,3 0.5,1" yields the two points (0, 0) and (0.5,
    // 1).
    if (comma == std::string_view::npos || piece.find(',', comma + 1) != std::string_view::npos) continue;
    const std::optional<double> x = penCoordinate(piece.substr(0, comma));
    const std::optional<double> y = penCoordinate(piece.substr(comma + 1));
    if (x && y) points.emplace_back(*x, *y);
  }
  return points;
}

std::vector<QPointF> penStrokePoints(const MindMapNode& node) {
  std::vector<QPointF> points = parsePenPoints(node.penPoints());
  const double w = penExtent(node.width());
  const double h = penExtent(node.height());
  // For a node at (100, 40) sized 200 × 80, the fraction (0.5, 0.25) becomes (200, 60).
  for (QPointF& p : points) p = QPointF(node.x() + p.x() * w, node.y() + p.y() * h);
  return points;
}

StiftForm stiftFormNamed(const std::optional<std::string>& name) {
  if (!name) return StiftForm::kurve;
  for (const StiftForm form : kAllStiftForms) {
    if (*name == stiftFormName(form)) return form;
  }
  return StiftForm::kurve;
}

std::string stiftFormText(StiftForm form) { return std::string("StiftForm.") + stiftFormName(form); }

StiftForm penKindOf(const MindMapNode& node) { return stiftFormNamed(node.size()); }

QRectF pointsBoundingBox(const std::vector<QPointF>& points) {
  if (points.empty()) return QRectF(0, 0, 0, 0);
  // Starting from the first point rather than from 0 keeps the origin out of the box. A single
  // point gives a box of zero size at that point.
  double left = points.front().x();
  double right = left;
  double top = points.front().y();
  double bottom = top;
  for (const QPointF& p : points) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  return QRectF(left, top, right - left, bottom - top);
}

std::optional<CircleThroughPoints> circleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c) {
  // Four times the signed area of the triangle abc. It nears 0 when the points lie on a line or
  // two of them coincide, and the divisions below would then blow up.
  const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
  if (std::abs(d) < 1e-9) return std::nullopt;
  const double ra = a.x() * a.x() + a.y() * a.y();
  const double rb = b.x() * b.x() + b.y() * b.y();
  const double rc = c.x() * c.x() + c.y() * c.y();
  const QPointF centre(((b.y() - c.y()) * ra + (c.y() - a.y()) * rb + (a.y() - b.y()) * rc) / d,
                       (ra * (c.x() - b.x()) + rb * (a.x() - c.x()) + rc * (b.x() - a.x())) / d);
  // The points (1, 0), (0, 1) and (−1, 0) give d = 4, centre (0, 0) and radius 1.
  return CircleThroughPoints{centre, std::hypot(a.x() - centre.x(), a.y() - centre.y())};
}

std::vector<QPointF> arcThroughPoints(const QPointF& first, const QPointF& middle, const QPointF& last, int n) {
  // Fewer than two points cannot hold both ends, so both are returned whatever n is.
  if (n < 2) return {first, last};
  std::vector<QPointF> points;
  points.reserve(static_cast<std::size_t>(n));
  const std::optional<CircleThroughPoints> circle = circleThroughPoints(first, middle, last);
  if (!circle) {
    for (int i = 0; i < n; ++i) {
      // Dividing by n − 1 puts the last point exactly at t = 1; the middle point plays no part in
      // the straight case.
      const double t = static_cast<double>(i) / (n - 1);
      points.push_back(first * (1 - t) + last * t);
    }
    return points;
  }
  const QPointF c = circle->centre;
  const double a0 = std::atan2(first.y() - c.y(), first.x() - c.x());
  const double a1 = std::atan2(middle.y() - c.y(), middle.x() - c.x());
  const double a2 = std::atan2(last.y() - c.y(), last.x() - c.x());
  double sweep = halfTurnRange(a2 - a0);
  const double toMiddle = halfTurnRange(a1 - a0);
  // The short way round may miss the middle point; then the arc goes the long way.
  if (arcSweepSign(toMiddle) != arcSweepSign(sweep) || std::abs(toMiddle) > std::abs(sweep)) {
    // With first at 0°, middle at 200° and last at 90°, toMiddle is −160° and sweep 90°. The signs
    // differ, so sweep becomes −270°, which passes the middle and still ends at 90°.
    sweep -= arcSweepSign(sweep) * 2 * std::numbers::pi;
  }
  for (int i = 0; i < n; ++i) {
    const double angle = a0 + i * sweep / (n - 1);
    points.emplace_back(c.x() + circle->radius * std::cos(angle), c.y() + circle->radius * std::sin(angle));
  }
  return points;
}

std::vector<double> arcLengths(const std::vector<QPointF>& points) {
  // The first entry stays 0 and the values never fall, so the last one is the total length.
  std::vector<double> lengths(points.size(), 0.0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QPointF d = points[i] - points[i - 1];
    lengths[i] = lengths[i - 1] + std::hypot(d.x(), d.y());
  }
  return lengths;
}

std::vector<std::size_t> spacedHandleIndices(const std::vector<QPointF>& points, double spacing) {
  if (points.size() < 2) return points.empty() ? std::vector<std::size_t>{} : std::vector<std::size_t>{0};
  const std::vector<double> lengths = arcLengths(points);
  const double total = lengths.back();
  // All points coincide, so one handle stands for them all.
  if (total < 1e-9) return {0};
  // A length of 300 at spacing 50 gives 6 segments; 100 would give 2 and is raised to 4, 1000
  // would give 20 and is cut to 12.
  const int segments = static_cast<int>(std::clamp(std::round(total / spacing), 4.0, 12.0));
  std::vector<std::size_t> indices;
  for (int j = 0; j <= segments; ++j) {
    const double target = j * total / segments;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < lengths.size(); ++i) {
      if (std::abs(lengths[i] - target) < std::abs(lengths[nearest] - target)) nearest = i;
    }
    // Targets only grow, so on a polyline with few points repeated picks follow each other and
    // comparing with the last index is enough.
    if (indices.empty() || indices.back() != nearest) indices.push_back(nearest);
  }
  // Ties go to the lower index: with lengths 0, 10, 10 the search ends on index 1, and the real
  // end still has to be added.
  if (indices.back() != points.size() - 1) indices.push_back(points.size() - 1);
  return indices;
}

}  // namespace velmora
