#include "app/canvas/panels/minimap_geometry.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

MindMapNode boxAt(double x, double y, double width, double height) {
  return testing::testNodeAt("n", "b", x, y).copyWith({.width = width, .height = height});
}

TEST(MinimapGeometry, BoundsHoldTheNodesAndTheVisibleAreaWithAMargin) {
  struct Case {
    const char* name;
    std::vector<MindMapNode> nodes;
    QPointF offset;
    double zoom;
    QRectF bounds;
  };
  const Case cases[] = {
      {"no nodes: the area at the origin", {}, {-500, 0}, 2, {0, 0, 800, 600}},
      {"a node inside the view", {boxAt(0, 0, 140, 60)}, {0, 0}, 1, {-100, -100, 1000, 800}},
      // Visible from (500, 0), 400 × 300 at zoom 2: the view widens the bounds to the right.
      {"the view beyond the nodes", {boxAt(0, 0, 140, 60)}, {-1000, 0}, 2, {-100, -100, 1100, 500}},
      {"nodes beyond the view", {boxAt(-2000, 50, 100, 40), boxAt(900, 700, 140, 60)}, {0, 0}, 1,
       {-2100, -100, 3240, 960}},
  };
  for (const Case& c : cases) EXPECT_EQ(minimapBounds(c.nodes, c.offset, c.zoom, {800, 600}), c.bounds) << c.name;
}

TEST(MinimapGeometry, MapPointsTurnIntoCanvasPointsOfTheCentredContent) {
  // 1000 × 800 scaled by 0.15 leaves a band of 15 px on either side.
  const QRectF tall(-100, -100, 1000, 800);
  EXPECT_EQ(minimapToCanvas({15, 0}, tall), QPointF(-100, -100));
  EXPECT_EQ(minimapToCanvas({90, 60}, tall), QPointF(400, 300));
  EXPECT_LT(minimapToCanvas({5, 60}, tall).x(), -100) << "the band maps left of the bounds";
  // A very wide brainstorm: bands above and below map above and below the nodes.
  const QRectF wide(0, 0, 10000, 200);
  EXPECT_LT(minimapToCanvas({90, 2}, wide).y(), 0);
  EXPECT_GT(minimapToCanvas({90, 118}, wide).y(), 200);

  EXPECT_EQ(offsetCentring({70, 30}, 2, {1000, 700}), QPointF(360, 290));
}

}  // namespace
}  // namespace velmora
