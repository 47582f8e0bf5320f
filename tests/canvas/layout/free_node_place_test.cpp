/*
 * Checks where a new node lands when its wanted place may already be taken. The search begins at
 * the wanted top-left corner and moves right past the nodes in the way, keeping y.
 */
#include "app/canvas/layout/free_node_place.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

MindMapNode placedNode(const std::string& id, double x, double y) {
  return ::velmora::testing::testNodeAt(id, "m", x, y).copyWith({.width = 140, .height = 60});
}

TEST(FreeNodePlaceTest, ANewNodeTakesTheWantedPlaceOrTheFirstFreeOneToItsRight) {
  const QSizeF size(140, 60);
  struct Case {
    const char* name;
    std::vector<MindMapNode> nodes;
    QPointF expected;
  };
  // A blocked place moves to the blocker's right edge plus 40: 0 + 140 + 40 = 180. In the row of
  // two, b then blocks 180 as well, which gives 180 + 140 + 40 = 360.
  const Case cases[] = {
      {"free", {placedNode("a", 400, 0)}, {0, 0}},
      {"on one node", {placedNode("a", 0, 0)}, {180, 0}},
      {"a row of two, made in any order", {placedNode("b", 180, 10), placedNode("a", 0, 0)}, {360, 0}},
      {"a node just touching below is no overlap", {placedNode("a", 0, 61)}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(freeNodePlace({0, 0}, size, c.nodes), c.expected) << c.name;
}

}  // namespace
}  // namespace velmora
