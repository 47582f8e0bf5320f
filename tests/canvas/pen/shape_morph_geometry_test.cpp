/*
 * Checks the geometry that leads from a drawn stroke to a tidy shape and the edits that follow. A
 * shape holds a few defining points, such as two opposite corners or the two ends of a line, and
 * its outline is worked out from them. Outlines are resampled to a given count and turned to match
 * the stroke, so that a morph can pair source and target points one by one. Scaling, dragging and
 * regularising change the defining points instead, and return the shape as it was when the input
 * gives them nothing to work with.
 */
#include "app/canvas/pen/shape_morph_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

using ::testing::ElementsAre;

void expectNearPoints(const std::vector<QPointF>& seen, const std::vector<QPointF>& wanted) {
  // A mismatch leaves only this helper, not the calling test, and keeps the loop from reading past
  // the shorter list.
  ASSERT_EQ(seen.size(), wanted.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_NEAR(seen[i].x(), wanted[i].x(), 1e-6) << i;
    EXPECT_NEAR(seen[i].y(), wanted[i].y(), 1e-6) << i;
  }
}

TEST(ShapeMorphGeometryTest, ResamplingSpacesPointsEvenlyOpenAndClosed) {
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    std::size_t n;
    bool closed;
    std::vector<QPointF> resampled;
  };
  // The result has n points in every case, even without input. Open, a length of 20 is split into
  // 4 steps of 5 and ends on the last point; closed, 40 is split into 4 steps of 10 and the start
  // is not repeated.
  const Case cases[] = {
      {"open: steps of L / (N − 1)", {{0, 0}, {10, 0}, {10, 10}}, 5, false, {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}},
      {"closed: steps of L / N round to the start", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4, true,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"a repeated point is passed over", {{0, 0}, {0, 0}, {4, 0}}, 3, false, {{0, 0}, {2, 0}, {4, 0}}},
      {"no length", {{3, 3}, {3, 3}}, 3, false, {{3, 3}, {3, 3}, {3, 3}}},
      {"one point", {{1, 2}}, 2, true, {{1, 2}, {1, 2}}},
      {"no points", {}, 2, false, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNearPoints(resamplePolyline(c.points, c.n, c.closed), c.resampled);
  }
}

TEST(ShapeMorphGeometryTest, OutlinesFollowTheirKinds) {
  // The centre is (10, 5) and the radii are 10 and 5. With y growing downwards, the second point
  // lies at the bottom.
  const std::vector<QPointF> ellipse = shapeOutline({StiftForm::ellipse, {{0, 0}, {20, 10}}, true}, 4);
  expectNearPoints(ellipse, {{20, 5}, {10, 10}, {0, 5}, {10, 0}});  // clockwise on screen from the right
  // The corners are given in swapped order, yet the outline starts at the top left. The count of 8
  // has no effect on straight-sided kinds: a rectangle gives its four corners, a line its first
  // and last point.
  EXPECT_THAT(shapeOutline({StiftForm::rechteck, {{10, 10}, {0, 0}}, true}, 8),
              ElementsAre(QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)));
  EXPECT_THAT(shapeOutline({StiftForm::linie, {{0, 0}, {5, 5}, {9, 9}}, false}, 8),
              ElementsAre(QPointF(0, 0), QPointF(9, 9)));
  const std::vector<QPointF> arc = shapeOutline({StiftForm::bogen, {{-10, 0}, {0, -10}, {10, 0}}, false}, 5);
  ASSERT_EQ(arc.size(), 5u);
  // The three points lie on a circle of radius 10 about the origin, so the middle one of five is
  // its top.
  EXPECT_NEAR(arc[2].y(), -10, 1e-9);
  // One point spans no box, so it comes back alone instead of as 8 points.
  EXPECT_EQ(shapeOutline({StiftForm::ellipse, {{1, 1}}, true}, 8).size(), 1u);
}

TEST(ShapeMorphGeometryTest, AlignmentPicksTheNearestTurnForwardBeforeReversed) {
  const std::vector<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Drawn from the bottom-right corner, anticlockwise.
  EXPECT_THAT(alignOutline(square, {{10, 10}, {10, 0}, {0, 0}, {0, 10}}),
              ElementsAre(QPointF(10, 10), QPointF(10, 0), QPointF(0, 0), QPointF(0, 10)));
  // A tie between a turn and a reversal keeps the forward one.
  const std::vector<QPointF> centreOnly{{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  // Each corner is equally far from (5, 5), so the four turns and their four reversals all tie and
  // the square stays unturned.
  EXPECT_EQ(alignOutline(square, centreOnly), square);
  // Lists of different lengths cannot be paired, and the outline comes back unchanged.
  EXPECT_EQ(alignOutline({{0, 0}, {1, 1}}, centreOnly), (std::vector<QPointF>{{0, 0}, {1, 1}}));

  // A morph has as many points as were drawn, 48 to 600, and starts at progress 0.
  std::vector<QPointF> drawn;
  for (int i = 0; i < 700; ++i) drawn.emplace_back(i, 0);
  const ShapeMorph morph = buildShapeMorph({StiftForm::linie, {{0, 0}, {699, 0}}, false}, drawn);
  EXPECT_EQ(morph.sourcePoints.size(), 600u);
  EXPECT_EQ(morph.targetPoints.size(), 600u);
  EXPECT_EQ(morph.progress, 0);
  // Two drawn points are raised to the lower limit of 48, as the 700 above are cut to 600.
  EXPECT_EQ(buildShapeMorph({StiftForm::linie, {{0, 0}, {3, 0}}, false}, {{0, 0}, {3, 0}}).sourcePoints.size(), 48u);
}

TEST(ShapeMorphGeometryTest, EditsScaleDragAndRegulariseShapes) {
  const RecognizedShape box{StiftForm::rechteck, {{0, 0}, {10, 20}}, true};
  // The centre (5, 10) stays put and the half sides 5 and 10 double.
  EXPECT_THAT(scaleShape(box, 2).points, ElementsAre(QPointF(-5, -10), QPointF(15, 30)));
  // Zero, negative and NaN factors leave the shape alone; NaN needs its own case because it fails
  // every ordered comparison.
  for (const double bad : {0.0, -1.0, std::nan("")}) EXPECT_EQ(scaleShape(box, bad).points, box.points);

  const RecognizedShape line{StiftForm::linie, {{0, 0}, {10, 0}}, false};
  expectNearPoints(dragShapeEnd(line, {0, 20}).points, {{0, 0}, {0, 20}});
  EXPECT_EQ(dragShapeEnd(line, {0.5, 0.5}).points, line.points);  // within 1 unit of the start
  // A line without length has no direction to turn from, so it ignores the drag.
  EXPECT_EQ(dragShapeEnd({StiftForm::linie, {{2, 2}, {2, 2}}, false}, {9, 9}).points,
            (std::vector<QPointF>{{2, 2}, {2, 2}}));
  EXPECT_THAT(moveArcEnd({StiftForm::bogen, {{0, 0}, {5, -5}, {10, 0}}, false}, {12, 3}).points,
              ElementsAre(QPointF(0, 0), QPointF(5, -5), QPointF(12, 3)));

  // Shift: a line at a multiple of 15°, a square box about the same centre, a regular polygon.
  const RecognizedShape steep = regularizeShape({StiftForm::linie, {{0, 0}, {10, 9}}, false});
  // The start stays at the origin, so the end point alone gives the angle. It was about 42° and
  // 45° is the nearest step; the length is kept.
  const double degrees = std::atan2(steep.points[1].y(), steep.points[1].x()) * 180 / std::numbers::pi;
  EXPECT_NEAR(degrees, 45, 1e-9);
  EXPECT_NEAR(std::hypot(steep.points[1].x(), steep.points[1].y()), std::hypot(10, 9), 1e-9);
  // The sides 10 and 30 become their mean, 20, about the centre (5, 15).
  EXPECT_THAT(regularizeShape({StiftForm::ellipse, {{0, 0}, {10, 30}}, true}).points,
              ElementsAre(QPointF(-5, 5), QPointF(15, 25)));
  const RecognizedShape triangle = regularizeShape({StiftForm::dreieck, {{0, 0}, {12, 0}, {2, 9}}, true});
  const double a = std::hypot(triangle.points[1].x() - triangle.points[0].x(), triangle.points[1].y() - triangle.points[0].y());
  const double b = std::hypot(triangle.points[2].x() - triangle.points[1].x(), triangle.points[2].y() - triangle.points[1].y());
  EXPECT_NEAR(a, b, 1e-9);
  EXPECT_TRUE(triangle.closed);
  const RecognizedShape arc{StiftForm::bogen, {{0, 0}, {5, -5}, {10, 0}}, false};
  EXPECT_EQ(regularizeShape(arc).points, arc.points);
}

}  // namespace
}  // namespace velmora
