/*
 * Checks whether a position touches a pen stroke. strokeNear measures one node in canvas units
 * against the line its kind and stored points describe, so the inside of a closed shape does not
 * count. hitStroke starts from a screen position, takes off the offset, divides by the zoom and
 * picks among all the nodes. Nodes without a usable stroke are passed over.
 */
#include "app/canvas/pen/stroke_hit.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

MindMapNode penAt(std::string id, std::string kind, std::optional<std::string> points, double x, double y, double w,
                  double h) {
  return testing::testPenNode(std::move(id), "b", std::move(kind), std::move(points), x, y, w, h);
}

TEST(StrokeHitTest, StrokesAreNearAlongTheirDrawnLine) {
  // Each box is 100 × 100 at (0, 0).
  struct Case {
    const char* name;
    const char* kind;
    std::optional<std::string> points;
    QPointF at;
    bool near;
  };
  // The reach is 4 units. (50, 52) is 1.4 from the diagonal and (50, 60) is 7.1; past the end,
  // (102, 102) is 2.8 away and (104, 104) is 5.7. At (45, 50) only the closing side, 3.5 away, is
  // in reach, so the same points hit as a triangle and miss as a curve.
  const Case cases[] = {
      {"on a line", "linie", "0,0 1,1", {50, 52}, true},
      {"beside a line", "linie", "0,0 1,1", {50, 60}, false},
      {"just past a line's end", "linie", "0,0 1,1", {102, 102}, true},
      {"further past a line's end", "linie", "0,0 1,1", {104, 104}, false},
      {"an ellipse along its box", "ellipse", "0,0 1,1", {100, 50}, true},
      {"inside an ellipse", "ellipse", "0,0 1,1", {50, 50}, false},
      {"a rectangle's bottom side", "rechteck", "0,0 1,1", {30, 97}, true},
      {"a triangle's closing side", "dreieck", "0,0 1,0 1,1", {45, 50}, true},
      {"a curve has no closing side", "kurve", "0,0 1,0 1,1", {45, 50}, false},
      {"an unknown kind reads as a curve", "spirale", "0,0 1,0 1,1", {45, 50}, false},
      {"a single point", "kurve", "0.5,0.5", {50, 50}, false},
      {"broken points", "kurve", "0,0 x,1 0.5;0.5", {0, 0}, false},
      {"no points", "kurve", std::nullopt, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(strokeNear(penAt("s", c.kind, c.points, 0, 0, 100, 100), c.at, 4), c.near);
  }
  // A zero box counts as 1 × 1: its points stay readable.
  EXPECT_TRUE(strokeNear(penAt("flat", "linie", "0,0 1,0", 10, 10, 0, 0), {10.5, 10}, 0.1));
  // A segment of no length is measured as a point, since projecting onto it would divide by zero.
  EXPECT_DOUBLE_EQ(distanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(StrokeHitTest, TheTopmostStrokeWithinTwelveScreenPixelsIsHit) {
  // List order is drawing order here, the last on top. The plain box between the two strokes is in
  // no case the result.
  const std::vector<MindMapNode> nodes = {
      penAt("below", "linie", "0,0 1,0", 0, 100, 200, 0),
      testing::testNodeAt("box", "b", 0, 90),
      penAt("above", "linie", "0,0 1,0", 50, 100, 200, 0),
  };
  struct Case {
    QPointF screen;
    double zoom;
    QPointF offset;
    std::optional<std::string> hit;
  };
  // The reach is fixed on screen, so it shrinks on the canvas as the zoom grows. In the fourth
  // case "above" begins at x 50 and is 7.4 units from (45, 105.5), beyond the 6, so the lower
  // stroke is hit at 5.5.
  const Case cases[] = {
      {{100, 111}, 1, {0, 0}, "above"},  // where both lie, the later one in the list
      {{20, 100}, 1, {0, 0}, "below"},
      {{100, 113}, 1, {0, 0}, std::nullopt},
      // At zoom 2 with an offset, 12 px are 6 units: (100, 211) is the canvas point (45, 105.5).
      {{100, 211}, 2, {10, 0}, "below"},
      {{100, 213}, 2, {10, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<MindMapNode> hit = hitStroke(c.screen, nodes, c.zoom, c.offset);
    // Compares ids, with no hit turned into nullopt so that a miss can stand in the same table.
    EXPECT_EQ(hit ? std::optional<std::string>(hit->id()) : std::nullopt, c.hit) << c.screen.x() << "," << c.screen.y();
  }
}

}  // namespace
}  // namespace velmora
