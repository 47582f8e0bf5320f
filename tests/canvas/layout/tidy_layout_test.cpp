// The tidy layout's pure rules: grid snapping, link groups, tree rows and columns, loose rows.
#include "app/canvas/layout/tidy_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using testing::testNodeAt;

MindMapNode box(const std::string& id, double x, double y, double w = 100, double h = 40) {
  return testNodeAt(id, "m", x, y).copyWith({.width = w, .height = h});
}
MindMapNode linkedTo(MindMapNode node, std::vector<std::string> entries) {
  return node.copyWith({.connections = std::move(entries)});
}
// Works for negative coordinates too: fmod(-20, 10) gives -0, which compares equal to 0.
bool onGrid(QPointF p) { return std::fmod(p.x(), 10) == 0 && std::fmod(p.y(), 10) == 0; }

TEST(TidyLayout, SnapsToTensWithHalvesAwayFromZero) {
  // The rows come in pairs of opposite sign because rounding halves upwards would turn -5 into 0
  // and -15 into -10. A result of -0 for -4.9 passes, since it equals 0.
  const std::pair<double, double> cases[] = {{5, 10}, {-5, -10}, {14.9, 10}, {15, 20}, {-15, -20}, {-4.9, 0}, {0, 0}};
  for (const auto& [value, snapped] : cases) EXPECT_EQ(snapToTidyGrid(value), snapped) << value;
}

TEST(TidyLayout, LinkGroupsFollowConnectionsAndParentsWithinTheList) {
  const std::vector<MindMapNode> nodes = {
      linkedTo(box("a", 0, 0), {"b:bottom:top", "outside:left:right", "a:top:top"}),
      box("b", 0, 0),
      box("c", 0, 0).copyWith({.parentId = std::string("b")}),
      linkedTo(box("d", 0, 0), {"e"}),
      box("e", 0, 0),
      box("lonely", 0, 0).copyWith({.parentId = std::string("outside")}),
  };
  const std::map<std::string, int> groups = linkGroups(nodes);
  // a reaches b by a connection and c joins through its parent b, so the three share a group. The
  // bare entry "e", without sides, links as well. Numbers follow the order of the list, and a node
  // without links is missing from the map instead of getting a group of its own.
  EXPECT_EQ(groups, (std::map<std::string, int>{{"a", 0}, {"b", 0}, {"c", 0}, {"d", 1}, {"e", 1}}))
      << "links to nodes outside the list and to itself make no group";
}

TEST(TidyLayout, ChildrenMostlyBelowFormARowCentredUnderTheParent) {
  const MindMapNode parent = linkedTo(box("p", 0, 0, 100, 40), {"k1", "k2"});
  // Both kids lie mainly below the parent, but their tops at 50 and 70 are closer to its bottom at
  // 40 than the clearance allows. The row therefore has to be moved down as well as lined up.
  const std::map<std::string, QPointF> pos =
      layoutTree({parent, box("k1", -30, 50), box("k2", 90, 70)}, {"p"});
  const QPointF k1 = pos.at("k1");
  const QPointF k2 = pos.at("k2");
  EXPECT_EQ(k1.y(), k2.y());
  EXPECT_EQ(k2.x() - (k1.x() + 100), kTidyGap) << "60 apart";
  // The row is 100 + 60 + 100 = 260 wide. Snapping may shift a position by up to 5, hence the
  // tolerance.
  EXPECT_NEAR((k1.x() + k2.x() + 100) / 2, 50, 5) << "centred under the parent";
  EXPECT_GE(k1.y(), 40 + kTidyGap) << "tops at least 60 below the parent's bottom";
  EXPECT_EQ(pos.at("p"), QPointF(0, 0)) << "the parent stays";
  for (const auto& [id, at] : pos) EXPECT_TRUE(onGrid(at)) << id;
}

TEST(TidyLayout, TheKidsSideAndDistanceComeFromWhereTheyAre) {
  struct Case {
    const char* name;
    QPointF kid;         // top-left of the one 100 × 40 kid; the parent is 100 × 40 at (0, 0)
    QPointF expected;
  };
  // A side column keeps its distance and takes the parent's middle: the kid at (300, 30) goes to y
  // = 20 - 20 = 0. Below, the top must be at least 40 + 60 = 100, so 0 and 20 are both pushed
  // there while 400 stays. The kid above ends at -160, which already leaves more than 60.
  const Case cases[] = {
      {"mostly right: a column on the right, on the parent's middle", {300, 30}, {300, 0}},
      {"mostly left: a column on the left", {-300, 10}, {-300, 0}},
      {"exactly on the centre counts as below, pushed to the clearance", {0, 0}, {0, 100}},
      {"20 below is pushed to the clearance", {0, 20}, {0, 100}},
      {"400 below keeps its distance", {0, 400}, {0, 400}},
      {"above: a row above", {0, -200}, {0, -200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<std::string, QPointF> pos =
        layoutTree({linkedTo(box("p", 0, 0), {"k"}), box("k", c.kid.x(), c.kid.y())}, {});
    EXPECT_EQ(pos.at("k"), c.expected);
  }
}

TEST(TidyLayout, AKidTakesItsSubtreeAlongAndARootNeverBecomesAChild) {
  const std::vector<MindMapNode> nodes = {
      linkedTo(box("p", 0, 0), {"k"}),
      linkedTo(box("k", 0, 20), {"g", "p"}),
      box("g", 0, 300),
  };
  // p is named as the root here. k also links back to p, so the entries form a cycle, and the walk
  // must not treat p as a child of k.
  const std::map<std::string, QPointF> pos = layoutTree(nodes, {"p"});
  EXPECT_EQ(pos.at("k"), QPointF(0, 100));
  // The grandchild moved with k by (0, 80) before k's own row was laid: 380 stays beyond the clearance.
  EXPECT_EQ(pos.at("g"), QPointF(0, 380));
  EXPECT_EQ(pos.at("p"), QPointF(0, 0)) << "k's link back to the root is no edge";
}

TEST(TidyLayout, LooseNodesLineUpFromTheLeftmostOnTheirMeanMiddle) {
  // The nodes are sorted by x, whatever their order in the list. Starting at 10, each next one
  // follows the previous width plus 60: 10 + 80 + 60 = 150, then 150 + 100 + 60 = 310. The tops
  // are the mean middle minus half the height: 40, 30 and 20.
  const std::map<std::string, QPointF> row =
      layoutRow({box("b", 200, 0, 100, 40), box("a", 10, 30, 80, 20), box("c", 500, 60, 100, 60)});
  // Middles 20, 40 and 90: mean 50.
  EXPECT_EQ(row.at("a"), QPointF(10, 40));
  EXPECT_EQ(row.at("b"), QPointF(150, 30));
  EXPECT_EQ(row.at("c"), QPointF(310, 20));
  // A single node is not left alone but still snapped to the grid, with -15 going away from zero
  // to -20.
  EXPECT_EQ(layoutRow({box("only", 14, -15)}).at("only"), QPointF(10, -20));
  EXPECT_TRUE(layoutRow({}).empty());
}

}  // namespace
}  // namespace velmora
