#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/canvas/painters/strokes_painter.h"

namespace velmora {

// The tuning of recognizeShape. Lengths marked "× E" are fractions of the stroke's extent E, the
// diagonal of its box in canvas units; minExtent depends on the zoom, so make one per run.
struct RecognizerThresholds {
  double minExtent = 8;
  double smoothingFraction = 0.04;
  double simplifyTolerance = 0.035;
  double closeGap = 0.22;
  double cutTolerance = 0.12;
  double minTurnDegrees = 200;
  double openCircularity = 0.86;
  double lineTolerance = 0.09;
  double arcTolerance = 0.035;
  double closedCircularity = 0.91;
  double cornerDegrees = 50;
  double boxCornerTolerance = 0.22;
  double polygonTolerance = 0.14;

  // A stroke smaller than 8 screen pixels stays a free curve at every zoom.
  static RecognizerThresholds forZoom(double zoom);
};

// The kind's name, the point count and whether it is closed: "ellipse(2 Punkte, geschlossen)".
std::string describeShape(const RecognizedShape& shape);

// What the points of a drawn stroke (canvas units) look like: a line, an arc, a circle, a
// rectangle, a triangle, a polygon, or else a free curve. Never fails: degenerate geometry ends
// as a free curve.
RecognizedShape recognizeShape(const std::vector<QPointF>& points, const RecognizerThresholds& thresholds);

// ---- the steps of recognizeShape ----

// Each point the mean of its neighbours within round(fraction × n) (at least 1) on either side;
// the ends stay where they are. Fewer than 5 points are copied.
std::vector<QPointF> smoothPoints(const std::vector<QPointF>& points, double fraction);
// Where a stroke that went once round and on past its start is cut: after the point nearest the
// start (within tol) late in the first full turn, else at the point that completed the turn.
// None for fewer than 8 points or less than a full turn.
std::optional<std::size_t> closingCutIndex(const std::vector<QPointF>& points, double tol);
// Where a closed stroke that ran on a little past its start is cut when its turning stayed short
// of a full turn: after the point nearest the start (within tol) among the last 40 % of the
// points. None for fewer than 8 points or when no such point is within tol; the stroke's own
// length when its last point is the nearest.
std::optional<std::size_t> overshootCutIndex(const std::vector<QPointF>& points, double tol);
// Douglas-Peucker: the points that keep the polyline within tol.
std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, double tol);
// The sum of the signed turning angles at the interior points, in degrees.
double totalTurning(const std::vector<QPointF>& points);
// 4π·area / perimeter² of the points read as a closed polygon (1 for a circle); none for fewer
// than 3 points or no perimeter.
std::optional<double> circularity(const std::vector<QPointF>& points);
// The vertices of the outline, visited cyclically, that turn by more than `cornerDegrees`.
std::vector<QPointF> findCorners(const std::vector<QPointF>& outline, double extent, double cornerDegrees);
// Every side between consecutive corners stays within `polygonTolerance` of its chord.
bool fitsPolygon(const std::vector<QPointF>& outline, const std::vector<QPointF>& corners, double polygonTolerance);
// Each corner of the box has a vertex within `tolerance` × the box's diagonal.
bool matchesBoxCorners(const std::vector<QPointF>& corners, const QRectF& box, double tolerance);
bool isStraight(const std::vector<QPointF>& points, double lineTolerance);
// The points lie within tol of the circle through the first, the middle and the last of them.
bool fitsArc(const std::vector<QPointF>& points, double tol);

}  // namespace velmora
