#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

class QPainter;

namespace velmora {

// The colour with its alpha replaced.
QColor withOpacity(QColor color, double opacity);

// A stroke of the width with round caps and joins, as every line of the canvas is drawn.
QPen roundPen(const QColor& color, double width);

// Stroke widths of connections scale with the zoom only within 0.5..1.5, so lines stay legible
// far out and do not turn into bars close in.
double connectionStrokeScale(double zoom);

// Far out, where nodes are dots, a curve's head would be larger than the nodes it joins: curves
// are drawn without them below this zoom.
bool connectionArrowHeadsShown(double zoom);

// An open head of two 30° strokes at `tip`, pointing away from `from`, 8 × k px long, in the
// painter's current pen.
void drawArrowHead(QPainter& painter, const QPointF& from, const QPointF& tip, double strokeScale);

// Each contour cut into 6 px dashes with 4 px gaps along its length, every dash its own contour.
QPainterPath dashedCopy(const QPainterPath& path);

// The edge from a to b in 5 px dashes with 5 px gaps, starting with a dash, in the current pen.
void drawDashedEdge(QPainter& painter, const QPointF& a, const QPointF& b);

}  // namespace velmora
