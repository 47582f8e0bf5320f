/*
 * Checks the arithmetic behind drawing and editing a node: angles, resizing, the room a turned box
 * needs, borders and corners, the detail shown at a zoom level, and the height a label needs. Most
 * tests are tables of inputs with exact results, so they also pin down the limits. The height
 * tests measure real text and therefore use ranges, except where a clamp gives an exact value.
 */
#include "app/canvas/nodes/node_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

#include "app/canvas/nodes/node_text_layout.h"
#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(NormalizeAngleTest, BringsEveryAngleIntoTheHalfOpenTurnAroundZero) {
  // The range leaves out -π and includes π, so a half turn has one form only: -π becomes π. 190°
  // becomes 190 - 360 = -170°, and -7π/2 needs two full turns to reach π/2.
  const struct {
    double angle;
    double normalized;
  } cases[] = {
      {0, 0},           {kPi, kPi},          {-kPi, kPi},        {190 * kPi / 180, -170 * kPi / 180},
      {-kPi / 2, -kPi / 2}, {-3 * kPi / 2, kPi / 2}, {5 * kPi, kPi}, {-7 * kPi / 2, kPi / 2},
  };
  for (const auto& c : cases) EXPECT_NEAR(normalizeAngle(c.angle), c.normalized, 1e-12) << c.angle;
}

TEST(SnapAngleTest, SnapsToFifteenDegrees) {
  // 0.3 is about 17.2° and snaps to 15°, -0.2 is about -11.5° and snaps to -15°, and 0.1 is about
  // 5.7°, less than half a step, so it goes to 0.
  EXPECT_NEAR(snapAngleToStep(0.3), kPi / 12, 1e-12);
  EXPECT_NEAR(snapAngleToStep(-0.2), -kPi / 12, 1e-12);
  EXPECT_NEAR(snapAngleToStep(0.1), 0, 1e-12);
}

TEST(ApplyResizeDeltaTest, KeepsTheOppositeEdgeAndTheLimits) {
  const NodeBox box{100, 100, 40, 40};
  // Sizes stay within 40 to 500 in width and up to 400 in height. When a left or top handle hits a
  // limit, the position must be limited too: the right edge at 100 + 480 = 580 stays, so at a
  // width of 500 x becomes 80 and not 0.
  const struct {
    const char* name;
    NodeBox from;
    ResizeHandleId handle;
    double dx, dy;
    NodeBox expected;
  } cases[] = {
      {"topLeft inward at the minimum", box, ResizeHandleId::topLeft, 15, 15, box},
      {"topLeft outward", box, ResizeHandleId::topLeft, -10, -20, {90, 80, 50, 60}},
      {"bottomRight", box, ResizeHandleId::bottomRight, 30, 10, {100, 100, 70, 50}},
      {"left past the maximum", {100, 100, 480, 60}, ResizeHandleId::left, -100, 0, {80, 100, 500, 60}},
      {"bottom past the maximum", {0, 0, 100, 390}, ResizeHandleId::bottom, 0, 50, {0, 0, 100, 400}},
      {"top only changes the height", box, ResizeHandleId::top, 30, -10, {100, 90, 40, 50}},
      {"right only changes the width", box, ResizeHandleId::right, 10, 30, {100, 100, 50, 40}},
  };
  for (const auto& c : cases) EXPECT_EQ(applyResizeDelta(c.from, c.handle, c.dx, c.dy), c.expected) << c.name;
}

TEST(RotationMarginTest, GrowsTheBoxOnlyWhileTurned) {
  const RotationMargin none = rotationMargin(200, 100, 0);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  // A quarter turn makes 200 × 100 cover 100 × 200. In height that needs (200 - 100) / 2 = 50 more
  // on each side; in width it would be -50, which is raised to 0.
  const RotationMargin quarter = rotationMargin(200, 100, kPi / 2);
  EXPECT_NEAR(quarter.x, 0, 1e-9);  // narrower when turned: never negative
  EXPECT_NEAR(quarter.y, 50, 1e-9);
}

TEST(NodeBorderTest, NeedsBothAColourAndAWidth) {
  const MindMapNode node = testing::testNodeAt("n", "b");
  EXPECT_EQ(nodeBorderWidth(node.copyWith({.colorIndex = -1, .strokeWidth = 3}), std::nullopt), 0);
  EXPECT_EQ(nodeBorderWidth(node.copyWith({.colorIndex = 2, .strokeWidth = 3}), std::nullopt), 3);
  // The second argument is a colour being previewed and wins over the stored one; nullopt means
  // that no preview is running.
  EXPECT_EQ(nodeBorderWidth(node.copyWith({.colorIndex = 2, .strokeWidth = 3}), -1), 0) << "a previewed no-colour";
  // A rectangle ignores its stored radius of 20 and gets 8, while a pill takes half its height, 50
  // / 2 = 25.
  EXPECT_EQ(nodeCornerRadius(node.copyWith({.shape = "rectangle", .cornerRadius = 20})), 8);
  EXPECT_EQ(nodeCornerRadius(node.copyWith({.shape = "pill", .height = 50})), 25);
}

TEST(NodeDetailTest, FarOutANodeIsItsShapeAndItsTextShowsWhileReadable) {
  const MindMapNode node = testing::testNodeAt("n", "b").copyWith({.fontSize = 12});
  // Text and decoration are decided separately. Text goes by the letter height on screen: 40 ×
  // 0.12 = 4.8 px still shows, 12 × 0.3 = 3.6 px does not, and at normal zoom even a font of 2 is
  // drawn. Decoration goes by the size of the body: 60 × 0.12 = 7.2 px is too low, while 1000 ×
  // 0.05 = 50 px is enough.
  const struct {
    double width, height, fontSize, pixelsPerUnit;
    bool decorated, text;
  } cases[] = {
      {140, 60, 12, 1, true, true},       // normal zoom: everything
      {140, 60, 2, 1, true, true},        // a tiny font still shows at normal zoom
      {140, 60, 12, 0.5, true, true},     // 6 px letters
      {140, 60, 12, 0.3, true, false},    // 3.6 px letters: a smudge
      {140, 60, 40, 0.12, false, true},   // a 7 px high body, but a large font reads
      {140, 60, 12, 0.05, false, false},  // a whole map in view
      {2000, 1000, 12, 0.05, true, false},
  };
  for (const auto& c : cases) {
    const NodeDetail detail = nodeDetailAt(node.copyWith({.fontSize = c.fontSize}), c.width, c.height, c.pixelsPerUnit);
    EXPECT_EQ(detail.decorated, c.decorated) << c.width << " at " << c.pixelsPerUnit;
    EXPECT_EQ(detail.text, c.text) << c.fontSize << " at " << c.pixelsPerUnit;
  }
}

TEST(MeasureNodeHeightTest, PadsTheLabelAndClampsTo40Through600) {
  // With a border of 2 the label has 36 less than the node's width. For a node 40 wide that would
  // leave only 4, so the text width does not drop below 20.
  EXPECT_EQ(nodeTextWidth(140, 2), 104);
  EXPECT_EQ(nodeTextWidth(40, 2), 20);
  const MindMapNode node = testing::testNodeAt("n", "b").copyWith({.strokeWidth = 2});
  const double oneLine = measureNodeHeight(node, "Idea", 140, 2);
  EXPECT_GT(oneLine, 40);
  EXPECT_LT(oneLine, 70);
  // A tiny font and an empty label need far less than the minimum, so the result is exactly 40.
  EXPECT_EQ(measureNodeHeight(node.copyWith({.fontSize = 2}), "", 140, 0), 40);
  // The long run has no blanks, so it must also break inside a word to grow in height and reach
  // the upper limit.
  EXPECT_EQ(measureNodeHeight(node, std::string(4000, 'w') + " end", 140, 2), 600);
  const double withDescription = measureNodeHeight(node.copyWith({.description = std::string("more")}), "Idea", 140, 2);
  EXPECT_GT(withDescription, oneLine + 2);
}

}  // namespace
}  // namespace velmora
