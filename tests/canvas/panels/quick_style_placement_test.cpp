/*
 * Checks the anchor of the quick style bar: the node's centre x on screen, and a y above the node
 * or, with the flag true, below it.
 */
#include "app/canvas/panels/quick_style_placement.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

TEST(QuickStylePlacement, StandsAboveOnlyWithRoomForItsPickerAndBelowOtherwise) {
  struct Case {
    const char* name;
    double top;
    double scale;
    QPointF offset;
    QuickStylePlacement placement;
  };
  // A 140 × 60 node at x 100: its centre x is 170.
  const Case cases[] = {
      {"300 px below the view's top", 300, 1, {0, 0}, {{170, 300 + 60 + 24 + 8}, true}},
      {"400 px below the view's top", 400, 1, {0, 0}, {{170, 400 - 24 - 8}, false}},
      {"exactly the room", 362, 1, {0, 0}, {{170, 330}, false}},
      {"zoomed and moved", 200, 2, {10, 20}, {{350, 2 * 176 + 20 - 8}, false}},
  };
  for (const Case& c : cases) {
    // At top 362 the anchor above is 362 − 24 − 8 = 330, just enough. The 24 grows with the zoom
    // and the 8 does not: 2 * (200 − 24) + 20 − 8 = 364.
    const MindMapNode node = testing::testNodeAt("n", "b", 100, c.top).copyWith({.width = 140, .height = 60});
    EXPECT_EQ(placeQuickStyleBar({node}, c.scale, c.offset), c.placement) << c.name;
  }
  EXPECT_EQ(placeQuickStyleBar({}, 1, {0, 0}), std::nullopt);
}

}  // namespace
}  // namespace velmora
