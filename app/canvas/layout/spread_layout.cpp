/*
 * Geometry for pushing overlapping nodes apart and for choosing the sides that connections use.
 * spreadIteration works in two passes, node against node and then curve against node, and both
 * read the same positions and add into one set of deltas; it moves nothing itself, so the caller
 * applies the deltas before asking for another step. Grids narrow each pass to nearby candidates,
 * which are then tested exactly. optimizedNodes stands apart from this: it reads the positions
 * stored in the nodes and rewrites their connection entries, which are colon-separated texts of
 * target, from side, to side and an optional colour.
 */
#include "app/canvas/layout/spread_layout.h"

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "app/canvas/nodes/connection_side.h"

namespace velmora {

namespace {

// Node indices bucketed by the cell their point falls in. With cells at least as large as what
// two nodes may be apart and still meet, every meeting pair sits in neighbouring cells, so a
// spread over thousands of nodes tests the few nearby ones instead of every pair.
class NodeGrid {
 public:
  // The lower limit of 1 keeps cellX and cellY from dividing by zero.
  NodeGrid(double cellWidth, double cellHeight) : cellWidth_(std::max(cellWidth, 1.0)), cellHeight_(std::max(cellHeight, 1.0)) {}

  void add(std::size_t index, QPointF at) { cells_[keyOf(cellX(at.x()), cellY(at.y()))].push_back(index); }

  // The indices in the cells that the rectangle touches, in no particular order.
  template <class Visit>
  void forEachNear(const QRectF& area, Visit visit) const {
    // Whole cells are visited, both end cells included, so the visitor also gets indices whose
    // points lie outside the area and must test them itself.
    for (std::int64_t x = cellX(area.left()); x <= cellX(area.right()); ++x) {
      for (std::int64_t y = cellY(area.top()); y <= cellY(area.bottom()); ++y) {
        if (const auto found = cells_.find(keyOf(x, y)); found != cells_.end()) {
          for (const std::size_t index : found->second) visit(index);
        }
      }
    }
  }

 private:
  // Rounding down rather than toward zero keeps the cells around the origin equal: with cells 100
  // wide, -5 falls in cell -1 and 5 in cell 0.
  std::int64_t cellX(double x) const { return static_cast<std::int64_t>(std::floor(x / cellWidth_)); }
  std::int64_t cellY(double y) const { return static_cast<std::int64_t>(std::floor(y / cellHeight_)); }
  // The column takes the upper 32 bits and the row the lower 32. Without the mask a negative row
  // would flip the column's bits as well.
  static std::uint64_t keyOf(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ (static_cast<std::uint64_t>(y) & 0xffffffffu);
  }

  double cellWidth_;
  double cellHeight_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};


// Cuts at every colon and keeps empty parts, so "a::b" gives three. The result has at least one
// part even for an empty entry, which makes parts[0] valid for the callers.
std::vector<std::string> splitConnectionEntry(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = entry.find(':', start);
    parts.push_back(entry.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

// Groups given: nodes push each other only within one group; "no group" is a group of its own.
bool sameSpreadGroup(const std::optional<std::map<std::string, int>>& groups, const std::string& a,
                     const std::string& b) {
  if (!groups) return true;
  const auto ga = groups->find(a);
  const auto gb = groups->find(b);
  const std::optional<int> groupA = ga == groups->end() ? std::nullopt : std::optional<int>(ga->second);
  const std::optional<int> groupB = gb == groups->end() ? std::nullopt : std::optional<int>(gb->second);
  return groupA == groupB;
}

// The whole text has to be a number: "12x", "-3", an empty part and a value too large for 64 bits
// all give none.
std::optional<std::int64_t> readableColourPart(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// Y grows downward, so the top side lies at y itself. A 100 by 40 box at (10, 20) has its right
// anchor at (110, 40).
QPointF sideAnchorPoint(QPointF topLeft, QSizeF size, ConnectionSide side) {
  const double x = topLeft.x();
  const double y = topLeft.y();
  switch (side) {
    case ConnectionSide::top: return {x + size.width() / 2, y};
    case ConnectionSide::right: return {x + size.width(), y + size.height() / 2};
    case ConnectionSide::bottom: return {x + size.width() / 2, y + size.height()};
    case ConnectionSide::left: return {x, y + size.height() / 2};
  }
  return topLeft;
}

std::vector<QPointF> routeSamples(QPointF a, ConnectionSide sideA, QPointF b, ConnectionSide sideB) {
  // Ends 200 apart get handles of 80; ends 100 apart would get 40 and are raised to 60, so short
  // connections still leave their sides visibly.
  const double handle = std::max(0.4 * QLineF(a, b).length(), 60.0);
  const QPointF c1 = a + sideDirection(sideA) * handle;
  const QPointF c2 = b + sideDirection(sideB) * handle;
  std::vector<QPointF> samples;
  for (int i = 1; i <= kRouteSampleCount; ++i) {
    // The divisor is one more than kRouteSampleCount. The two must change together, or the samples
    // stop short of B or run past it.
    const double t = i / 16.0;
    const double u = 1 - t;
    samples.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t));
  }
  return samples;
}

// Both half sizes must be non-zero, as they are divisors. With a half size of 100 by 20, an offset
// of (60, 30) becomes 0.6 and 1.5, so the bottom side wins although the target is further away
// sideways.
ConnectionSide sideToward(QPointF from, QSizeF half, QPointF to) {
  const double nx = (to.x() - from.x()) / half.width();
  const double ny = (to.y() - from.y()) / half.height();
  if (std::abs(nx) >= std::abs(ny)) return nx >= 0 ? ConnectionSide::right : ConnectionSide::left;
  return ny >= 0 ? ConnectionSide::bottom : ConnectionSide::top;
}

// Every node needs an entry in `pos`, since at() throws for a missing id. All pushes are measured
// from these positions and summed, so a push found early does not shift what later tests see.
SpreadIteration spreadIteration(const std::vector<MindMapNode>& nodes, const std::map<std::string, QPointF>& pos,
                                const std::optional<std::map<std::string, int>>& groups,
                                const std::set<std::string>& fixed) {
  SpreadIteration step;
  std::map<std::string, const MindMapNode*> byId;
  for (const MindMapNode& node : nodes) {
    step.delta[node.id()] = QPointF(0, 0);
    byId[node.id()] = &node;
  }
  const auto centreOf = [&](const MindMapNode& node) {
    return pos.at(node.id()) + QPointF(node.width() / 2, node.height() / 2);
  };

  // Two nodes meet when their centres are nearer than half their widths plus the margin apart,
  // which is at most the widest node plus the margin.
  double widest = 0;
  double tallest = 0;
  for (const MindMapNode& node : nodes) {
    widest = std::max(widest, node.width());
    tallest = std::max(tallest, node.height());
  }
  // A cell as large as the farthest distance at which two nodes can meet keeps the search to a few
  // cells around each centre.
  NodeGrid centres(widest + kSpreadMargin, tallest + kSpreadMargin);
  for (std::size_t i = 0; i < nodes.size(); ++i) centres.add(i, centreOf(nodes[i]));
  std::vector<std::size_t> near;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const QPointF c = centreOf(nodes[i]);
    near.clear();
    centres.forEachNear(QRectF(c.x() - widest - kSpreadMargin, c.y() - tallest - kSpreadMargin,
                               2 * (widest + kSpreadMargin), 2 * (tallest + kSpreadMargin)),
                        [&](std::size_t j) {
                          // Taking only higher indices handles each pair once and leaves out the
                          // node itself.
                          if (j > i) near.push_back(j);
                        });
    // In index order, so the pushes add up in the same order as over every pair.
    std::sort(near.begin(), near.end());
    for (const std::size_t j : near) {
      const MindMapNode& a = nodes[i];
      const MindMapNode& b = nodes[j];
      if (!sameSpreadGroup(groups, a.id(), b.id())) continue;
      const double dx = centreOf(a).x() - centreOf(b).x();
      const double needX = (a.width() + b.width()) / 2 + kSpreadMargin;
      if (std::abs(dx) >= needX) continue;
      const double dy = centreOf(a).y() - centreOf(b).y();
      const double needY = (a.height() + b.height()) / 2 + kSpreadMargin;
      if (std::abs(dy) >= needY) continue;
      // Two fixed nodes that overlap still keep the spread going, though neither moves.
      step.found = true;
      const bool aFixed = fixed.contains(a.id());
      const bool bFixed = fixed.contains(b.id());
      if (aFixed && bFixed) continue;
      // Two free nodes share the push evenly; beside a fixed one the free node takes both shares,
      // so the pair parts at the same rate either way.
      const double wa = aFixed ? 0 : (bFixed ? 2 : 1);
      const double wb = bFixed ? 0 : (aFixed ? 2 : 1);
      const double overlapX = needX - std::abs(dx);
      const double overlapY = needY - std::abs(dy);
      // The push goes along the axis with the smaller overlap, the shorter way out. Overlaps of 50
      // across and 20 down give s = 20 × 0.18 / 2 = 1.8, so two free nodes move 1.8 each,
      // vertically. When the centres coincide, dy counts as positive and the two still part.
      if (overlapX >= overlapY) {
        const double s = (dy >= 0 ? 1 : -1) * overlapY * kSpreadStepFactor / 2;
        step.delta[a.id()].ry() += wa * s;
        step.delta[b.id()].ry() -= wb * s;
      } else {
        const double s = (dx >= 0 ? 1 : -1) * overlapX * kSpreadStepFactor / 2;
        step.delta[a.id()].rx() += wa * s;
        step.delta[b.id()].rx() -= wb * s;
      }
    }
  }

  // This grid holds top-left corners instead of centres, because the reach below is worked out for
  // corners.
  NodeGrid corners(widest + kSpreadCurveClearance, tallest + kSpreadCurveClearance);
  for (std::size_t i = 0; i < nodes.size(); ++i) corners.add(i, pos.at(nodes[i].id()));
  for (const MindMapNode& source : nodes) {
    for (const std::string& entry : source.connections()) {
      const std::vector<std::string> parts = splitConnectionEntry(entry);
      // A curve needs a known target and two readable sides; other entries take no part in the
      // spread.
      if (parts.size() < 3 || !byId.contains(parts[0])) continue;
      const std::optional<ConnectionSide> fromSide = sideFromName(parts[1]);
      const std::optional<ConnectionSide> toSide = sideFromName(parts[2]);
      if (!fromSide || !toSide) continue;
      const MindMapNode& target = *byId.at(parts[0]);
      const std::vector<QPointF> samples = routeSamples(
          sideAnchorPoint(pos.at(source.id()), QSizeF(source.width(), source.height()), *fromSide), *fromSide,
          sideAnchorPoint(pos.at(target.id()), QSizeF(target.width(), target.height()), *toSide), *toSide);
      // A node a sample falls on has its corner within its size and the clearance of the sample.
      double left = samples.front().x(), right = left, top = samples.front().y(), bottom = top;
      for (const QPointF& p : samples) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
      }
      const QRectF reach(QPointF(left - widest - kSpreadCurveClearance, top - tallest - kSpreadCurveClearance),
                         QPointF(right + kSpreadCurveClearance, bottom + kSpreadCurveClearance));
      near.clear();
      corners.forEachNear(reach, [&](std::size_t index) { near.push_back(index); });
      // Each node takes at most one push per connection, so their order does not matter.
      for (const std::size_t index : near) {
        const MindMapNode& other = nodes[index];
        // The curve begins and ends at its own two nodes, so they would be hit without this. Fixed
        // nodes are skipped before the test, so a curve over one does not set `found`, unlike two
        // fixed nodes that overlap.
        if (other.id() == source.id() || other.id() == target.id() || fixed.contains(other.id()) ||
            !sameSpreadGroup(groups, other.id(), source.id())) {
          continue;
        }
        const QPointF at = pos.at(other.id());
        const double left = at.x() - kSpreadCurveClearance;
        const double right = at.x() + other.width() + kSpreadCurveClearance;
        const double top = at.y() - kSpreadCurveClearance;
        const double bottom = at.y() + other.height() + kSpreadCurveClearance;
        std::optional<QPointF> best;
        for (const QPointF& p : samples) {
          if (p.x() < left || p.x() >= right || p.y() < top || p.y() >= bottom) continue;
          // The four ways to get the node off the sample: right, left, down or up. With the sample
          // 30 from the left edge, 70 from the right, 50 from the top and 10 from the bottom,
          // moving up by 10 is the shortest.
          const QPointF pushes[] = {{p.x() - left, 0}, {-(right - p.x()), 0}, {0, p.y() - top}, {0, -(bottom - p.y())}};
          QPointF shortest = pushes[0];
          for (const QPointF& push : pushes) {
            // One part of each push is zero, so the sum of the absolute values is its length. The
            // strict comparison leaves ties with the earlier push in the list.
            if (std::abs(push.x()) + std::abs(push.y()) < std::abs(shortest.x()) + std::abs(shortest.y())) shortest = push;
          }
          const auto length = [](QPointF v) { return std::abs(v.x()) + std::abs(v.y()); };
          // Of the samples inside the box, the one that needs the longest way out decides. Adding
          // them up instead would push a node harder just because more samples fall on it.
          if (!best || length(shortest) > length(*best)) best = shortest;
        }
        if (best) {
          // The share is not halved here, since only this node gives way: a push of 10 moves it
          // 1.8.
          step.delta[other.id()] += *best * kSpreadStepFactor;
          step.found = true;
        }
      }
    }
  }
  return step;
}

std::string connectionEntryKey(const std::string& entry) {
  const std::vector<std::string> parts = splitConnectionEntry(entry);
  // An entry with fewer than three parts is its own key, so it matches only an identical text.
  if (parts.size() < 3) return entry;
  return parts[0] + ":" + parts[1] + ":" + parts[2];
}

std::vector<MindMapNode> optimizedNodes(const std::vector<MindMapNode>& nodes, const std::set<std::string>& selectedIds) {
  std::map<std::string, const MindMapNode*> byId;
  for (const MindMapNode& node : nodes) byId[node.id()] = &node;
  const bool onlySelected = !selectedIds.empty();
  std::vector<MindMapNode> changedNodes;
  for (const MindMapNode& source : nodes) {
    std::vector<std::string> entries;
    bool changed = false;
    for (const std::string& entry : source.connections()) {
      const std::vector<std::string> parts = splitConnectionEntry(entry);
      const auto found = parts.size() >= 3 ? byId.find(parts[0]) : byId.end();
      const bool considered =
          !onlySelected || selectedIds.contains(source.id()) || (parts.size() >= 3 && selectedIds.contains(parts[0]));
      if (found == byId.end() || !considered) {
        // Entries left alone are copied as they are, yet they stay in the list that later
        // rewritten entries are compared with.
        entries.push_back(entry);
        continue;
      }
      const MindMapNode& target = *found->second;
      // The half sizes of both nodes are added, so a relative offset of 1 means that the boxes
      // just touch along that axis. The same sum serves both directions.
      const QSizeF half((source.width() + target.width()) / 2, (source.height() + target.height()) / 2);
      const QPointF sourceCentre(source.x() + source.width() / 2, source.y() + source.height() / 2);
      const QPointF targetCentre(target.x() + target.width() / 2, target.y() + target.height() / 2);
      std::string rewritten = target.id() + ":" + sideName(sideToward(sourceCentre, half, targetCentre)) +
                              ":" + sideName(sideToward(targetCentre, half, sourceCentre));
      if (parts.size() >= 4) {
        // A colour that cannot be read is dropped, which makes the text differ and counts as a
        // change.
        if (const std::optional<std::int64_t> colour = readableColourPart(parts[3])) {
          rewritten += ":" + std::to_string(*colour);
        }
      }
      if (rewritten != entry) changed = true;
      // The key leaves out the colour, so the first entry's colour survives. If "n2:right:left:5"
      // and "n2:top:left:7" both turn into right to left, only the one with 5 remains.
      const std::string key = connectionEntryKey(rewritten);
      const bool duplicate = std::any_of(entries.begin(), entries.end(),
                                         [&](const std::string& kept) { return connectionEntryKey(kept) == key; });
      if (duplicate) {
        changed = true;
      } else {
        entries.push_back(std::move(rewritten));
      }
    }
    if (changed) changedNodes.push_back(source.copyWith({.connections = std::move(entries)}));
  }
  return changedNodes;
}

}  // namespace velmora
