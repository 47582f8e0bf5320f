#pragma once

#include <QPointF>
#include <QSizeF>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/canvas/nodes/node_geometry.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// Room kept between node boxes, and around a node for the curves of other connections.
inline constexpr double kSpreadMargin = 24;
inline constexpr double kSpreadCurveClearance = 12;
// Each iteration moves a node by this share of what it needs.
inline constexpr double kSpreadStepFactor = 0.18;
inline constexpr int kSpreadMaxIterations = 40;
inline constexpr int kRouteSampleCount = 15;

// The middle of a side of the box at `topLeft` of `size`.
QPointF sideAnchorPoint(QPointF topLeft, QSizeF size, ConnectionSide side);

// Points along a connection's curve from A to B, both ends left out: the cubic with handles of
// 0.4 × the distance (at least 60) pointing out of each side, at t = i / 16 for i = 1 … 15.
std::vector<QPointF> routeSamples(QPointF a, ConnectionSide sideA, QPointF b, ConnectionSide sideB);

// The side that faces `to`, comparing the offsets relative to the half sizes, so a wide node
// connects sideways only when the target lies well beside it. Ties go sideways, to the right.
ConnectionSide sideToward(QPointF from, QSizeF half, QPointF to);

// One iteration of resolving overlaps: how far each node moves (top-left deltas by id, every
// node present) and whether an overlap or a curve through a node was found. Only nodes of the
// same group push each other when groups are given; fixed nodes never move, and a free node
// against a fixed one moves twice as far.
struct SpreadIteration {
  std::map<std::string, QPointF> delta;
  bool found = false;
};
SpreadIteration spreadIteration(const std::vector<MindMapNode>& nodes, const std::map<std::string, QPointF>& pos,
                                const std::optional<std::map<std::string, int>>& groups,
                                const std::set<std::string>& fixed);

// The entry without its colour: target, from side and to side.
std::string connectionEntryKey(const std::string& entry);

// The nodes whose connection entries change when every entry leaves its node on the side that
// faces its target and enters the target on the side that faces back, as copies with the new
// entries. With a selection only entries from or to a selected node are rewritten. A readable
// colour (a whole number ≥ 0) is kept; entries that become equal to an earlier one collapse
// into it; entries without a known target stay as they are.
std::vector<MindMapNode> optimizedNodes(const std::vector<MindMapNode>& nodes, const std::set<std::string>& selectedIds);

}  // namespace velmora
