/*
 * Checks the plain geometry behind the connections between nodes: reading stored entries, placing
 * anchors and curve handles, and finding the anchor or connection under a point. The values build
 * on each other: an entry names two sides, each side gives an anchor just outside its box, two
 * anchors give a curve, and a hit test measures the distance to that curve. No view or painter is
 * needed, as zoom and view offset are passed in as numbers. Many cases sit right at a limit or on
 * a tie, since those settle which node or side wins.
 */
#include "app/canvas/painters/connection_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using ::testing::Optional;

MindMapNode boxNode(const std::string& id, double x, double y, double w, double h, double rotation = 0) {
  // The rotation is in radians, about the middle of the box.
  return testing::testNodeAt(id, "m", x, y).copyWith({.width = w, .height = h, .rotation = rotation});
}

void expectNear(const QPointF& actual, const QPointF& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(ConnectionEntryTest, ReadsOnlyWellFormedEntries) {
  struct Case {
    const char* entry;
    bool read;
    std::int64_t color;
  };
  // Target and both sides are required; a faulty colour never rejects an entry but falls back to
  // -1.
  const Case cases[] = {
      {"b7:right:left", true, -1},
      {"b7:right:left:3", true, 3},
      {"b7:right:left:", true, -1},        // empty colour part
      {"b7:right:left:x", true, -1},       // not a number
      {"b7:right:left:3.5", true, -1},     // not an integer
      {"b7:right:left:5:extra", true, 5},  // parts after the fourth are ignored
      {"b7:right", false, 0},
      {"b7:Right:left", false, 0},  // case counts
      {"b7:middle:left", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::optional<ConnectionEntry> entry = readConnectionEntry(c.entry);
    ASSERT_EQ(entry.has_value(), c.read);
    // A refused entry has no fields to compare.
    if (!entry) continue;
    EXPECT_EQ(entry->targetId, "b7");
    EXPECT_EQ(entry->fromSide, ConnectionSide::right);
    EXPECT_EQ(entry->toSide, ConnectionSide::left);
    EXPECT_EQ(entry->colorIndex, c.color);
  }
}

TEST(ConnectionEntryTest, KeysLeaveOutTheColour) {
  EXPECT_EQ(entryKey("b7:right:left:3"), "b7:right:left");
  // An entry with fewer than three parts comes back unchanged.
  EXPECT_EQ(entryKey("b7:right"), "b7:right");
  // The source "a" is not part of the key, which matches what entryKey() gives for an entry stored
  // on the source.
  EXPECT_EQ(connectionKey({"a", ConnectionSide::top, "b7", ConnectionSide::bottom}), "b7:top:bottom");
  EXPECT_EQ(sideFromName("left"), ConnectionSide::left);
  EXPECT_EQ(sideFromName(""), std::nullopt);
}

TEST(ConnectionAnchorTest, LiesTenUnitsOutsideTheSideAndTurnsWithTheNode) {
  const MindMapNode plain = boxNode("a", 100, 50, 200, 80);
  // The middle of the top edge is (100 + 200 / 2, 50), and ten units above it lies (200, 40).
  expectNear(connectionAnchor(plain, ConnectionSide::top, 1, {0, 0}), {200, 40});
  // In canvas units the anchor is (100 + 200 + 10, 50 + 40) = (310, 90); the zoom is applied first
  // and the offset added after.
  expectNear(connectionAnchor(plain, ConnectionSide::right, 2, {10, 20}), {10 + 2 * 310, 20 + 2 * 90});
  // A quarter turn puts "top" on the right of the centre on screen.
  const MindMapNode turned = boxNode("a", 100, 50, 200, 80, std::numbers::pi / 2);
  // The anchor lies 40 + 10 = 50 above the centre (200, 90); the clockwise quarter turn carries it
  // 50 to the right.
  expectNear(connectionAnchor(turned, ConnectionSide::top, 1, {0, 0}), {200 + 50, 90});
  // The handle still leaves that anchor upward.
  expectNear(sideHandlePoint({250, 90}, ConnectionSide::top, 60), {250, 30});
}

TEST(ConnectionCurveTest, HandlesAreFortyPercentOfTheDistanceButAtLeastSixtyTimesZoom) {
  const ConnectionCurve farApart = connectionCurve({0, 0}, ConnectionSide::right, {500, 0}, ConnectionSide::left, 1);
  // 40% of 500 is 200 from each end. For the pair 100 apart below it would be 40, which is raised
  // to 60.
  expectNear(farApart.c1, {200, 0});
  expectNear(farApart.c2, {300, 0});
  const ConnectionCurve close = connectionCurve({0, 0}, ConnectionSide::right, {100, 0}, ConnectionSide::left, 1);
  expectNear(close.c1, {60, 0});
  // This curve runs straight along y = 0, so y is the distance: the limit is 8 px.
  EXPECT_TRUE(nearConnectionCurve({250, 7.9}, {0, 0}, {500, 0}, ConnectionSide::right, ConnectionSide::left, 1));
  EXPECT_FALSE(nearConnectionCurve({250, 8.1}, {0, 0}, {500, 0}, ConnectionSide::right, ConnectionSide::left, 1));
}

TEST(HitAnchorTest, HitsWithinTwentyEightPixelsInListAndSideOrder) {
  // Two nodes in the same place, so only the order of the list decides, until "a" is left out by
  // its id.
  const std::vector<MindMapNode> nodes = {boxNode("a", 0, 0, 100, 100), boxNode("b", 0, 0, 100, 100)};
  // The top anchor of both is (50, 0).
  EXPECT_THAT(hitAnchor({50, -28}, nodes, 1, {0, 0}, std::nullopt), Optional(NodeAnchor{"a", ConnectionSide::top}));
  // Exactly 28 still hits, as the case before shows; a hundredth more does not.
  EXPECT_EQ(hitAnchor({50, -28.01}, nodes, 1, {0, 0}, std::nullopt), std::nullopt);
  EXPECT_THAT(hitAnchor({50, 0}, nodes, 1, {0, 0}, std::string("a")), Optional(NodeAnchor{"b", ConnectionSide::top}));
  // Equally near top (20, 0) and right (40, 20): top is tried first.
  EXPECT_THAT(hitAnchor({30, 10}, {boxNode("c", 0, 0, 40, 40)}, 1, {0, 0}, std::nullopt),
              Optional(NodeAnchor{"c", ConnectionSide::top}));
  // Drop anchors ignore the rotation and follow the view.
  EXPECT_THAT(hitAnchor({60, 20}, {boxNode("d", 0, 0, 100, 100, 1.0)}, 1, {10, 10}, std::nullopt),
              Optional(NodeAnchor{"d", ConnectionSide::top}));
}

TEST(HitConnectionTest, FindsTheFirstWellFormedConnectionNearThePoint) {
  const MindMapNode target = boxNode("b", 400, 0, 100, 100);
  // The first three entries must be passed over: one part too few, an unknown side, a target not
  // in the list. The fourth is the one found.
  const MindMapNode source = boxNode("a", 0, 0, 100, 100)
                                 .copyWith({.connections = std::vector<std::string>{
                                                "b:right", "b:middle:left", "gone:right:left", "b:right:left:2"}});
  const std::vector<MindMapNode> nodes = {source, target};
  // The curve runs from (110, 50) to (390, 50), straight.
  EXPECT_THAT(hitConnection({250, 52}, nodes, 1, {0, 0}),
              Optional(ConnectionRoute{"a", ConnectionSide::right, "b", ConnectionSide::left}));
  EXPECT_EQ(hitConnection({250, 70}, nodes, 1, {0, 0}), std::nullopt);
  // Without the target in the list the same entry has no end to draw to, so nothing is hit.
  EXPECT_EQ(hitConnection({250, 52}, {source}, 1, {0, 0}), std::nullopt);
}

TEST(SideFacingTest, NamesTheSideTowardTheOtherPoint) {
  const QSizeF half(140, 60);
  EXPECT_EQ(sideFacing({300, 0}, half, {0, 0}), ConnectionSide::left);
  EXPECT_EQ(sideFacing({0, 0}, half, {300, 0}), ConnectionSide::right);
  // 100 up against a height of 60 outweighs 10 sideways against a width of 140.
  EXPECT_EQ(sideFacing({0, 100}, half, {10, 0}), ConnectionSide::top);
  EXPECT_EQ(sideFacing({0, 0}, half, {140, 60}), ConnectionSide::right);  // a tie goes sideways
}

}  // namespace
}  // namespace velmora
