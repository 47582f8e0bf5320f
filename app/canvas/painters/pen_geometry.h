#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The kinds of a pen stroke, stored by name in the node's `size`.
enum class StiftForm { linie, ellipse, rechteck, dreieck, vieleck, bogen, kurve };
const char* stiftFormName(StiftForm form);
// The kind of that name; a free curve for none or any other name.
StiftForm stiftFormNamed(const std::optional<std::string>& name);
// "StiftForm." and the name, as logs and test messages show a kind.
std::string stiftFormText(StiftForm form);

bool isPenNode(const MindMapNode& node);
// A side of a pen node's box as its points are read and written: below 1 (either sign) counts
// as 1, so a flat stroke keeps its points and nothing divides by zero.
double penExtent(double side);

// The points of a pen-points text: whitespace-separated "x,y" pieces (fractions of the node's
// box). The text comes from other members, imports and the local API, so a piece that is not
// exactly two numbers is skipped and the others still count.
std::vector<QPointF> parsePenPoints(const std::optional<std::string>& text);
// The parsed points placed on the node's box in canvas units; a side below 1 counts as 1, so a
// stroke of zero width or height keeps its points.
std::vector<QPointF> penStrokePoints(const MindMapNode& node);
// The kind named by `size`; a free curve for any other name.
StiftForm penKindOf(const MindMapNode& node);

// The smallest box holding the points; (0, 0, 0, 0) for none.
QRectF pointsBoundingBox(const std::vector<QPointF>& points);

struct CircleThroughPoints {
  QPointF centre;
  double radius = 0;
};
// None for (nearly) collinear points.
std::optional<CircleThroughPoints> circleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c);
// n points along the circle arc from `first` through `middle` to `last`; a straight line when the
// three points lie on one.
std::vector<QPointF> arcThroughPoints(const QPointF& first, const QPointF& middle, const QPointF& last, int n);

// The length of the polyline from its first point to each point; empty for no points.
std::vector<double> arcLengths(const std::vector<QPointF>& points);

// Indices of points about `spacing` apart along the polyline, always the first and the last,
// 2 to 6 segments.
std::vector<std::size_t> spacedHandleIndices(const std::vector<QPointF>& points, double spacing);

}  // namespace velmora
