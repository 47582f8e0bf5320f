/*
 * Places the marker for a cursor that lies outside the visible part of a document. markerEdge
 * picks the side, markerBorderPosition the point along it, and markerTopLeft joins both into a
 * position for the marker. Rectangle and cursor come in document coordinates and the result is in
 * view coordinates; the step between them goes through shares of the half size, so no zoom factor
 * is needed. The functions keep no state.
 */
#include "app/ui/presence/views/offscreen_peer_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr double kMarkerCornerKeep = 24;
constexpr double kMarkerEdgeInset = 8;

// A zero distance gives an infinite ratio, so that side never limits the factor.
double borderFactorFor(double half, double distance) {
  return distance == 0 ? std::numeric_limits<double>::infinity() : half / std::abs(distance);
}

// std::clamp is undefined when the upper bound is below the lower, which a length under 48 would
// cause; the max prevents it. A length of 30 gives the range 24 to 24.
double keepOffCorners(double value, double length) {
  return std::clamp(value, kMarkerCornerKeep, std::max(length - kMarkerCornerKeep, kMarkerCornerKeep));
}

// Part of the half size covered by `part`; 0 for a rectangle without extent on that axis.
double shareOfHalf(double part, double half) { return half > 0 ? part / half : 0; }

}  // namespace

bool isInsideVisibleArea(const QRectF& visible, QPointF point) {
  return visible.left() <= point.x() && point.x() < visible.right() && visible.top() <= point.y() &&
         point.y() < visible.bottom();
}

QPointF markerBorderPosition(QSizeF viewSize, const QRectF& visible, QPointF cursor) {
  const QPointF d = cursor - visible.center();
  const double hw = visible.width() / 2;
  const double hh = visible.height() / 2;
  // The smaller factor belongs to the side the line reaches first. With half sizes 100 and 50 and
  // d = (200, 50) the factors are 0.5 and 1, so b is (100, 25).
  const double factor = std::min(borderFactorFor(hw, d.x()), borderFactorFor(hh, d.y()));
  // The cursor on the centre has no direction; it is then placed in the middle.
  const QPointF b = std::isinf(factor) ? QPointF() : d * factor;
  const double w = viewSize.width();
  const double h = viewSize.height();
  // Going on with b = (100, 25) in a view of 400 x 200: the shares 1 and 0.5 give (400, 150), and
  // the corner rule pulls x back to 376.
  return {keepOffCorners(w / 2 + shareOfHalf(b.x(), hw) * (w / 2), w),
          keepOffCorners(h / 2 + shareOfHalf(b.y(), hh) * (h / 2), h)};
}

MarkerEdge markerEdge(const QRectF& visible, QPointF cursor) {
  const QPointF d = cursor - visible.center();
  // The reciprocal is the distance counted in half sizes, and 0 for no distance. Half sizes 100
  // and 50 with d = (200, 50) give 2 across and 1 down, so the right side wins.
  const double across = 1 / borderFactorFor(visible.width() / 2, d.x());
  const double down = 1 / borderFactorFor(visible.height() / 2, d.y());
  if (across >= down) return d.x() >= 0 ? MarkerEdge::right : MarkerEdge::left;
  return d.y() >= 0 ? MarkerEdge::bottom : MarkerEdge::top;
}

double markerAngle(const QRectF& visible, QPointF cursor) {
  const QPointF d = cursor - visible.center();
  return std::atan2(d.y(), d.x());
}

QPointF markerTopLeft(MarkerEdge edge, QPointF borderPosition, QSizeF markerSize, QSizeF viewSize) {
  const double w = markerSize.width();
  const double h = markerSize.height();
  switch (edge) {
    case MarkerEdge::left:
      return {kMarkerEdgeInset, borderPosition.y() - h / 2};
    case MarkerEdge::right:
      return {viewSize.width() - kMarkerEdgeInset - w, borderPosition.y() - h / 2};
    case MarkerEdge::top:
      return {borderPosition.x() - w / 2, kMarkerEdgeInset};
    case MarkerEdge::bottom:
      return {borderPosition.x() - w / 2, viewSize.height() - kMarkerEdgeInset - h};
  }
  return {};
}

}  // namespace velmora
