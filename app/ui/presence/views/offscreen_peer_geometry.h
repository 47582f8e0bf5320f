#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace velmora {

// The side of the view an off-screen marker sits on.
enum class MarkerEdge { left, right, top, bottom };

// Whether a document point lies in the visible rectangle; the right and bottom borders are
// outside, so a point on them already gets a marker.
bool isInsideVisibleArea(const QRectF& visible, QPointF point);

// Where, in a view of `viewSize`, the line from the visible rectangle's centre toward `cursor`
// leaves the view, kept 24 px off the view's corners (at 24 when the view is narrower than 48).
QPointF markerBorderPosition(QSizeF viewSize, const QRectF& visible, QPointF cursor);

// The side the cursor lies beyond, judged relative to the rectangle's half sizes; a diagonal
// goes to the left or right side.
MarkerEdge markerEdge(const QRectF& visible, QPointF cursor);

// The angle in radians from the rectangle's centre toward the cursor, 0 pointing right and
// growing clockwise (screen y points down).
double markerAngle(const QRectF& visible, QPointF cursor);

// The top-left corner of a marker of `markerSize` on `edge`, 8 px in from that edge and
// centred on the border position along it.
QPointF markerTopLeft(MarkerEdge edge, QPointF borderPosition, QSizeF markerSize, QSizeF viewSize);

}  // namespace velmora
