#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// Room the minimap keeps around the nodes and the visible area, in canvas units.
inline constexpr double kMinimapBoundsMargin = 100;

// What the minimap shows, in canvas units: every node's unrotated box and the visible area,
// grown by the margin on every side, so the view rectangle never leaves the map. Without nodes,
// the canvas area at the origin.
QRectF minimapBounds(const std::vector<MindMapNode>& nodes, QPointF viewOffset, double zoom, QSizeF canvasSize);
// The same from the nodes' box (nodesBounds), which a pan leaves as it is; none without nodes.
QRectF minimapBounds(const std::optional<QRectF>& nodeBounds, QPointF viewOffset, double zoom, QSizeF canvasSize);
// The canvas point under a point of the 180 × 120 map, whose content is scaled to fit and
// centred.
QPointF minimapToCanvas(QPointF mapPoint, const QRectF& bounds);

// The view offset that puts `canvasPoint` in the middle of the canvas area.
QPointF offsetCentring(QPointF canvasPoint, double zoom, QSizeF canvasSize);

}  // namespace velmora
