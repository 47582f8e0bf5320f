// One iteration of resolving overlaps, the connection curve samples and the side choice.
#include "app/canvas/layout/spread_layout.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using testing::testNodeAt;

// x and y are the top-left corner, not the centre. A connection entry reads target:side here:side
// there, with an optional colour at the end.
MindMapNode spreadBox(const std::string& id, double x, double y, double w = 140, double h = 60,
                      std::vector<std::string> connections = {}) {
  return testNodeAt(id, "m", x, y).copyWith({.width = w, .height = h, .connections = std::move(connections)});
}
// The iteration takes positions apart from the nodes, and this starts them at the nodes' own
// places. Ids must be unique, since a repeated id would keep only the last position.
std::map<std::string, QPointF> positionsOf(const std::vector<MindMapNode>& nodes) {
  std::map<std::string, QPointF> pos;
  for (const MindMapNode& node : nodes) pos[node.id()] = QPointF(node.x(), node.y());
  return pos;
}
// Leaving groups out is not the same as passing an empty map. Without groups no node is kept apart
// from another, while with a map two nodes affect each other only if their groups are equal, a
// missing entry being equal to another missing one.
SpreadIteration once(const std::vector<MindMapNode>& nodes, const std::set<std::string>& fixed = {},
                     const std::optional<std::map<std::string, int>>& groups = std::nullopt) {
  return spreadIteration(nodes, positionsOf(nodes), groups, fixed);
}

TEST(SpreadIterationTest, OverlappingPairsPartAlongTheSmallerOverlapWithWeightsForFixedNodes) {
  // Two 140 × 60 boxes on one spot: overlapX 164 ≥ overlapY 84, so they part vertically, the
  // first down and the second up, each by 84 × 0.18 / 2.
  const double s = 84 * kSpreadStepFactor / 2;
  // The overlaps of 164 and 84 are the box sizes 140 and 60 plus a margin of 24. The boxes share
  // one centre, so the order in the list decides which goes down.
  const std::vector<MindMapNode> same = {spreadBox("a", 0, 0), spreadBox("b", 0, 0)};
  struct Case {
    const char* name;
    std::set<std::string> fixed;
    QPointF a;
    QPointF b;
  };
  // The pair parts by 84 × 0.18 = 15.12 in all. Two free nodes take 7.56 each; with one fixed, the
  // other takes the whole 15.12, so the gap grows at the same rate.
  const Case cases[] = {
      {"both free", {}, {0, s}, {0, -s}},
      {"a fixed: b moves twice as far", {"a"}, {0, 0}, {0, -2 * s}},
      {"both fixed: nothing moves, yet the overlap counts", {"a", "b"}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpreadIteration step = once(same, c.fixed);
    // found reports an overlap, not a movement: it is true even when both nodes are fixed and both
    // deltas are zero. A caller that repeats until nothing is found needs another limit for that
    // case.
    EXPECT_TRUE(step.found);
    EXPECT_EQ(step.delta.at("a"), c.a);
    EXPECT_EQ(step.delta.at("b"), c.b);
  }
  // Side by side and overlapping a little in x: they part horizontally, a (on the left) leftwards.
  const SpreadIteration sideways = once({spreadBox("a", 0, 0), spreadBox("b", 150, 10)});
  // In x the overlap is 164 - 150 = 14, in y it is 84 - 10 = 74, so x is the shorter way. A pair
  // parts along one axis only, which is why y stays exactly 0.
  EXPECT_LT(sideways.delta.at("a").x(), 0);
  EXPECT_GT(sideways.delta.at("b").x(), 0);
  EXPECT_EQ(sideways.delta.at("a").y(), 0);
}

TEST(SpreadIterationTest, ApartOrInOtherGroupsNothingIsFound) {
  // 84 is the height of 60 plus the margin of 24, so the overlap is exactly 0, and only a positive
  // one counts.
  const SpreadIteration apart = once({spreadBox("a", 0, 0), spreadBox("b", 0, 84)});
  EXPECT_FALSE(apart.found) << "exactly the margin apart is no overlap";
  // Nodes that do not move still have an entry in delta; without one, at() would throw.
  EXPECT_EQ(apart.delta.at("a"), QPointF(0, 0));
  // The same two boxes on one spot are ignored once their groups differ.
  const SpreadIteration grouped =
      once({spreadBox("a", 0, 0), spreadBox("b", 0, 0)}, {}, std::map<std::string, int>{{"a", 0}, {"b", 1}});
  EXPECT_FALSE(grouped.found);
  const SpreadIteration bothUngrouped =
      once({spreadBox("a", 0, 0), spreadBox("b", 0, 0)}, {}, std::map<std::string, int>{});
  EXPECT_TRUE(bothUngrouped.found) << "no group equals no group";
}

TEST(SpreadIterationTest, ACurveThroughAThirdNodePushesItOffUnlessFixedOrInAnotherGroup) {
  // a's right side to b's left side runs straight along y = 20 through o.
  const std::vector<MindMapNode> nodes = {spreadBox("a", 0, 0, 100, 40, {"b:right:left:3", "b:middle:left", "x:right:left"}),
                                          spreadBox("b", 600, 0, 100, 40), spreadBox("o", 280, 0, 100, 40)};
  // Only the first of a's entries gives a curve: "middle" is not a side and no node is called x.
  // The push on o therefore comes from one curve, and the unusable entries must be skipped without
  // failing.
  const SpreadIteration step = once(nodes);
  EXPECT_TRUE(step.found);
  // The box grown by 12 spans y −12 … 52 around the samples at 20: the shortest way off is 32.
  EXPECT_EQ(step.delta.at("o"), QPointF(0, 32 * kSpreadStepFactor));
  // A curve does not push the nodes it connects, only others in its way.
  EXPECT_EQ(step.delta.at("a"), QPointF(0, 0));
  EXPECT_EQ(once(nodes, {"o"}).delta.at("o"), QPointF(0, 0));
  // a and b share group 0 and o has none, so the curve belongs to another group and passes over o
  // without pushing it.
  EXPECT_EQ(once(nodes, {}, std::map<std::string, int>{{"a", 0}, {"b", 0}}).delta.at("o"), QPointF(0, 0));
}

TEST(SpreadLayout, RouteSamplesLeaveOutTheEndsAndFollowTheSides) {
  const std::vector<QPointF> straight =
      routeSamples({100, 20}, ConnectionSide::right, {600, 20}, ConnectionSide::left);
  // Has to be an ASSERT, because back() on an empty vector further down would be undefined.
  ASSERT_EQ(straight.size(), static_cast<std::size_t>(kRouteSampleCount));
  for (std::size_t i = 0; i < straight.size(); ++i) {
    EXPECT_EQ(straight[i].y(), 20);
    // The first sample is compared with the start at 100, so the start itself may not be among the
    // samples. Each later one must lie further right than the one before.
    EXPECT_GT(straight[i].x(), i == 0 ? 100 : straight[i - 1].x());
  }
  EXPECT_LT(straight.back().x(), 600);
  // Leaving from the bottom, the curve first goes down.
  EXPECT_GT(routeSamples({0, 0}, ConnectionSide::bottom, {300, 0}, ConnectionSide::top).front().y(), 0);
}

TEST(SpreadLayout, SideTowardComparesOffsetsRelativeToTheHalfSizes) {
  const QSizeF half(100, 50);
  // Offsets are divided by the half sizes before they are compared. (150, 60) gives 1.5 against
  // 1.2 and goes right; (100, 80) gives 1 against 1.6 and goes to the bottom, although x is the
  // larger offset. y grows downwards, so a negative y means top.
  const std::pair<QPointF, ConnectionSide> cases[] = {
      {{150, 60}, ConnectionSide::right},  // more right than down relative to the sizes
      {{100, 80}, ConnectionSide::bottom},
      {{0, 0}, ConnectionSide::right},     // the same centre
      {{-10, -100}, ConnectionSide::top},
      {{-200, 0}, ConnectionSide::left},
  };
  for (const auto& [to, side] : cases) EXPECT_EQ(sideToward({0, 0}, half, to), side) << to.x() << "," << to.y();
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(OptimizedNodes, EntriesLeaveTowardTheirTargetKeepingTheirColour) {
  const std::vector<MindMapNode> nodes = {
      spreadBox("a", 0, 0, 100, 40, {"b:top:top:7", "b:bottom:bottom", "gone:top:top", "c:left", "c:top:right:-2"}),
      spreadBox("b", 400, 100, 100, 40),
      spreadBox("c", 0, 300, 100, 40, {"a:top:bottom"}),
  };
  // From a's centre (50, 20) to b's (450, 120) the offsets over the half sizes are 400 / 50 = 8
  // and 100 / 20 = 5, so the entry leaves on the right and arrives on the left. c lies straight
  // below, which gives bottom to top. The empty selection means that every node is considered.
  const std::vector<MindMapNode> changed = optimizedNodes(nodes, {});
  // Only nodes whose entries really change are returned, so a caller can store the result as it
  // is. The ASSERT also guards the index below.
  ASSERT_EQ(changed.size(), 1u) << "c's entry already faces a";
  EXPECT_EQ(changed[0].id(), "a");
  EXPECT_EQ(changed[0].connections(),
            (std::vector<std::string>{"b:right:left:7", "gone:top:top", "c:left", "c:bottom:top"}))
      << "the second entry to b collapses into the first; unknown or short entries stay; a bad colour goes";
}

TEST(OptimizedNodes, WithASelectionOnlyEntriesFromOrToSelectedNodesChange) {
  const std::vector<MindMapNode> nodes = {
      spreadBox("a", 0, 0, 100, 40, {"b:top:top"}),
      spreadBox("b", 400, 0, 100, 40),
      spreadBox("c", 0, 300, 100, 40, {"d:left:left"}),
      spreadBox("d", 400, 300, 100, 40),
  };
  // Selecting the target is enough: a is not selected, yet its entry changes because it leads to
  // b. c's entry to d also faces the wrong way but stays, as neither end is selected.
  const std::vector<MindMapNode> changed = optimizedNodes(nodes, {"b"});
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].connections(), std::vector<std::string>{"b:right:left"});
  // Feeding the result back in must change nothing, otherwise each further run would produce new
  // changes.
  EXPECT_TRUE(optimizedNodes({changed[0], nodes[1]}, {}).empty()) << "an optimized entry stays as it is";
}

}  // namespace
}  // namespace velmora
