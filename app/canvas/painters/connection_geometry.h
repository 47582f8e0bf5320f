#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/nodes/connection_side.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// One end of a connection: a node and one of its sides.
using NodeAnchor = std::pair<std::string, ConnectionSide>;

// One well-formed entry of a node's `connections`: "<target>:<from side>:<to side>[:<colour>]".
struct ConnectionEntry {
  std::string targetId;
  ConnectionSide fromSide = ConnectionSide::right;
  ConnectionSide toSide = ConnectionSide::left;
  // −1 when the entry has no colour part or one that is not a decimal integer.
  std::int64_t colorIndex = -1;
};
// Entries come from other members, imports and the local API: fewer than three parts or a side
// that is not one of the four names gives none. Parts after the fourth are ignored.
std::optional<ConnectionEntry> readConnectionEntry(std::string_view entry);

// The identity of a connection, its entry without the colour: "<target>:<from side>:<to side>".
std::string connectionKey(const ConnectionRoute& route);
// The entry's first three parts joined again; an entry of fewer parts is returned whole.
std::string entryKey(std::string_view entry);

// The view point 10 canvas units outside the middle of the node's side, turned with the node.
QPointF connectionAnchor(const MindMapNode& node, ConnectionSide side, double zoom, const QPointF& offset);
// The point `length` away from p in the direction the side names on screen (not turned).
QPointF sideHandlePoint(const QPointF& p, ConnectionSide side, double length);

// The cubic curve of a connection from `start` leaving by one side to `end` entering by another.
struct ConnectionCurve {
  QPointF start;
  QPointF c1;
  QPointF c2;
  QPointF end;
};
// Handles of max(0.4 × the anchor distance, 60 × zoom).
ConnectionCurve connectionCurve(const QPointF& start, ConnectionSide startSide, const QPointF& end,
                                ConnectionSide endSide, double zoom);
QPointF connectionCurvePoint(const ConnectionCurve& curve, double t);
// The part of the curve from t0 to t1 (0 ≤ t0 < t1 ≤ 1) as a curve of its own; the whole curve
// for 0 and 1.
ConnectionCurve connectionCurvePart(const ConnectionCurve& curve, double t0, double t1);
// The box of the curve's four points, which holds the whole curve.
QRectF connectionCurveHull(const ConnectionCurve& curve);
// One of the curve's 21 points at t = 0, 0.05 … 1 lies less than 8 px from p.
bool nearConnectionCurve(const QPointF& p, const QPointF& start, const QPointF& end, ConnectionSide startSide,
                         ConnectionSide endSide, double zoom);

// The first drop anchor (middle of a side of the unrotated screen box) within 28 px of p: nodes
// in list order, sides top, right, bottom, left; the node `skipId` is never hit.
std::optional<NodeAnchor> hitAnchor(const QPointF& p, const std::vector<MindMapNode>& nodes, double zoom,
                                    const QPointF& offset, const std::optional<std::string>& skipId);
// The node's first drop anchor, in that order of sides, within 28 px of p.
std::optional<ConnectionSide> anchorNear(const QPointF& p, const MindMapNode& node, double zoom, const QPointF& offset);
// How far from p, in screen pixels, a drop anchor can be hit.
inline constexpr double kAnchorHitReach = 28;
// The first well-formed connection, among the nodes' entries in order, whose curve passes near p.
std::optional<ConnectionRoute> hitConnection(const QPointF& p, const std::vector<MindMapNode>& nodes, double zoom,
                                             const QPointF& offset);

// The side of a box centred on `point` with the given half sizes that faces `other`.
ConnectionSide sideFacing(const QPointF& point, const QSizeF& halfSizes, const QPointF& other);

// The first node with the id, or null.
const MindMapNode* findNodeById(const std::vector<MindMapNode>& nodes, std::string_view id);

}  // namespace velmora
