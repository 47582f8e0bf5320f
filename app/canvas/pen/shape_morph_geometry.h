#pragma once

#include <cstddef>
#include <vector>

#include <QPointF>

#include "app/canvas/painters/strokes_painter.h"

namespace velmora {

// N points evenly spaced along the polyline (closed: round to the first point again), the first
// point first. Fewer than 2 points, N below 2 or no length give N copies of the first point.
std::vector<QPointF> resamplePolyline(const std::vector<QPointF>& points, std::size_t n, bool closed);
// The outline a shape is drawn along: a line's ends, N points round an ellipse's box from its
// right-hand end, a rectangle's four corners, the vertices, N points along an arc.
std::vector<QPointF> shapeOutline(const RecognizedShape& shape, std::size_t n);
// The target (or its reverse) turned to the start that lies nearest the source point by point:
// forward before reversed, lower rotation first, a later candidate only when strictly nearer.
std::vector<QPointF> alignOutline(const std::vector<QPointF>& target, const std::vector<QPointF>& source);
// The morph from the drawn stroke to the shape, at progress 0, with one point per drawn point
// (48 to 600).
ShapeMorph buildShapeMorph(const RecognizedShape& shape, const std::vector<QPointF>& drawn);
// The mean of the points; (0, 0) for none.
QPointF centroidOf(const std::vector<QPointF>& points);

// ---- edits of a locked shape ----

// Every point moved away from the centroid by `factor`; unchanged for fewer than 2 points or a
// factor that is not finite and positive.
RecognizedShape scaleShape(const RecognizedShape& shape, double factor);
// Turned and scaled about the first point so that the last lands on `end`; unchanged when the
// shape or the new end has (almost) no length.
RecognizedShape dragShapeEnd(const RecognizedShape& shape, const QPointF& end);
// An arc whose start and middle stay and whose end is `end`.
RecognizedShape moveArcEnd(const RecognizedShape& shape, const QPointF& end);
// Shift while editing: a line at a multiple of 15°, a square box, a regular polygon.
RecognizedShape regularizeShape(const RecognizedShape& shape);

}  // namespace velmora
