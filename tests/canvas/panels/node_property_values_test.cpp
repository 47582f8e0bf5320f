/*
 * Checks the arithmetic behind the node inspector on nodes built in memory, without any widget. A
 * field is read off a node as a plain number, changed, and written back into a copy, with the kind
 * of node deciding the range that applies. Reading keeps a value outside its range as it is, while
 * writing one brings it back inside. Rotation also changes its unit on both ways, degrees for the
 * inspector and radians in the node.
 */
#include "app/canvas/panels/node_property_values.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The sides lie inside both plain ranges, so nothing is clamped before a test sets its own values.
MindMapNode plainNode() { return testing::testNodeAt("n", "b").copyWith({.width = 140, .height = 60}); }
// The point list is left out, as the tests here only need a node that counts as a pen stroke.
MindMapNode penNode() { return testing::testPenNode("p", "b", "kurve", std::nullopt, 0, 0, 100, 100); }

TEST(NodeInspectorValues, RangesDependOnWhetherTheNodeIsAPenStroke) {
  struct Case {
    InspectorField field;
    InspectorRange node;
    InspectorRange pen;
  };
  // Only the stroke width and the two sides differ by kind; corners, font size and rotation share
  // one range.
  const Case cases[] = {
      {InspectorField::corners, {0, 50}, {0, 50}},        {InspectorField::strokeWidth, {0, 8}, {1, 16}},
      {InspectorField::fontSize, {8, 24}, {8, 24}},       {InspectorField::width, {60, 400}, {1, 4000}},
      {InspectorField::height, {40, 300}, {1, 4000}},     {InspectorField::rotation, {-180, 180}, {-180, 180}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inspectorRange(c.field, false), c.node) << static_cast<int>(c.field);
    EXPECT_EQ(inspectorRange(c.field, true), c.pen) << static_cast<int>(c.field);
  }
}

TEST(NodeInspectorValues, AStepIsKeptWithinTheKindsRange) {
  struct Case {
    const char* name;
    bool pen;
    InspectorField field;
    double start;
    double step;  // one click: ± kInspectorStep
    double stored;
  };
  const Case cases[] = {
      {"W + 10 at 395", false, InspectorField::width, 395, +kInspectorStep, 400},
      {"W + 10 at 400", false, InspectorField::width, 400, +kInspectorStep, 400},
      {"pen W + 10 at 3995", true, InspectorField::width, 3995, +kInspectorStep, 4000},
      {"H - 10 at 45", false, InspectorField::height, 45, -kInspectorStep, 40},
      {"pen H - 10 at 45", true, InspectorField::height, 45, -kInspectorStep, 35},
      {"pen H - 10 at 5", true, InspectorField::height, 5, -kInspectorStep, 1},
      {"W - 10 below the range", false, InspectorField::width, 30, -kInspectorStep, 60},
  };
  for (const Case& c : cases) {
    // Both sides get the start value, so one table serves the width and the height cases.
    const MindMapNode node = (c.pen ? penNode() : plainNode()).copyWith({.width = c.start, .height = c.start});
    // Reads, adds and writes back as one click does. 395 + 10 asks for 405 and is stored as 400.
    // At 30 a step down asks for 20 and lands on 60, so a value that began below the range rises.
    const MindMapNode stepped =
        withInspectorValue(node, c.field, inspectorValue(node, c.field) + c.step);
    EXPECT_DOUBLE_EQ(c.field == InspectorField::width ? stepped.width() : stepped.height(), c.stored) << c.name;
  }
}

TEST(NodeInspectorValues, RotationShowsAsWholeDegreesWithinAHalfTurnAndIsStoredInRadians) {
  struct Case {
    double degrees;
    double shown;
  };
  // Whole turns are taken off first: 190 − 360 = −170 and 810 − 720 = 90. 540 comes out as +180,
  // not −180.
  const Case cases[] = {{190, -170}, {-190, 170}, {540, 180}, {45.4, 45}, {-0.4, 0}, {720 + 90, 90}};
  for (const Case& c : cases) {
    const MindMapNode node = plainNode().copyWith({.rotation = c.degrees * kDegree});
    EXPECT_DOUBLE_EQ(inspectorValue(node, InspectorField::rotation), c.shown) << c.degrees;
  }
  EXPECT_DOUBLE_EQ(withInspectorValue(plainNode(), InspectorField::rotation, -90).rotation(), -std::numbers::pi / 2);
}

TEST(NodeInspectorValues, ASliderRestsWithinItsRangeWhileItsLabelShowsTheValueItself) {
  // A border width of 9 set elsewhere: the thumb at the slider's end, the label "9".
  const MindMapNode node = plainNode().copyWith({.strokeWidth = 9});
  const double value = inspectorValue(node, InspectorField::strokeWidth);
  // Only the thumb is clamped, 9 to 8; the node keeps its 9 and the label reads it from there.
  EXPECT_DOUBLE_EQ(sliderPosition(value, inspectorRange(InspectorField::strokeWidth, false)), 8);
  EXPECT_EQ(inspectorValueText(value), "9");
  EXPECT_DOUBLE_EQ(sliderPosition(-3, {0, 50}), 0);
  EXPECT_DOUBLE_EQ(sliderPosition(12.5, {0, 50}), 12.5);
  // The label rounds to whole numbers, a half going up here, while the stored value keeps its
  // fraction.
  EXPECT_EQ(inspectorValueText(12.5), "13");
  EXPECT_EQ(inspectorValueText(-169.6), "-170");
  // Slider values are continuous and stored as they come.
  EXPECT_DOUBLE_EQ(withInspectorValue(node, InspectorField::corners, 17.25).cornerRadius(), 17.25);
}

// Fitting measures text, so it is shown with the inspector on the page.
TEST(NodeInspectorValues, RemovingThePictureClearsItAndNothingElse) {
  const MindMapNode image = plainNode().copyWith({.imagePath = std::string("/pictures/cat.png")});
  EXPECT_EQ(withoutImage(image).imagePath(), std::nullopt);
  EXPECT_TRUE(sameStoredNode(withoutImage(image), plainNode()));
  // Shows that the comparison does notice a picture; without this the check above could pass for
  // two differing nodes.
  EXPECT_FALSE(sameStoredNode(image, plainNode()));
}

}  // namespace
}  // namespace velmora
