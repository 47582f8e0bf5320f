#include "app/canvas/pen/shape_recognizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace velmora {
namespace {

constexpr double kPi = std::numbers::pi;

// n + 1 points round the centre from `fromDegrees` through `sweepDegrees`, on an ellipse.
std::vector<QPointF> arcPoints(QPointF centre, double rx, double ry, double fromDegrees, double sweepDegrees, int n) {
  std::vector<QPointF> points;
  for (int i = 0; i <= n; ++i) {
    const double a = (fromDegrees + sweepDegrees * i / n) * kPi / 180;
    points.emplace_back(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
  }
  return points;
}

// The corners joined by points about `spacing` apart, as an even hand draws them, back to the
// first corner.
std::vector<QPointF> polygonPoints(const std::vector<QPointF>& corners, double spacing) {
  std::vector<QPointF> points;
  for (std::size_t c = 0; c < corners.size(); ++c) {
    const QPointF a = corners[c];
    const QPointF b = corners[(c + 1) % corners.size()];
    const int steps = std::max(1, static_cast<int>(std::round(std::hypot(b.x() - a.x(), b.y() - a.y()) / spacing)));
    for (int i = 0; i < steps; ++i) points.push_back(a + (b - a) * (static_cast<double>(i) / steps));
  }
  points.push_back(corners.front());
  return points;
}

// A line from (0, 0) to (300, 0) that wiggles up and down by `amplitude`.
std::vector<QPointF> wigglyLine(double amplitude) {
  std::vector<QPointF> points;
  for (int i = 0; i <= 60; ++i) points.emplace_back(i * 5.0, amplitude * std::sin(i * 0.9));
  return points;
}

TEST(ShapeRecognizerTest, ClassifiesGeneratedStrokes) {
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    double zoom;
    StiftForm kind;
    std::size_t pointCount;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"circle drawn 40 degrees past its start", arcPoints({200, 200}, 50, 50, 0, 400, 90), 1, StiftForm::ellipse, 2,
       true},
      {"exact 2:1 oval", arcPoints({200, 200}, 100, 50, 0, 360, 90), 1, StiftForm::kurve, 0, false},
      {"open arc turning 200 degrees", arcPoints({0, 0}, 80, 80, 0, 200, 60), 1, StiftForm::bogen, 3, false},
      {"open arc turning 300 degrees", arcPoints({0, 0}, 80, 80, 0, 300, 60), 1, StiftForm::ellipse, 2, true},
      {"axis-aligned square", polygonPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 5), 1, StiftForm::rechteck, 2,
       true},
      {"square turned by 45 degrees", polygonPoints({{50, 0}, {100, 50}, {50, 100}, {0, 50}}, 5), 1,
       StiftForm::vieleck, 4, true},
      {"triangle", polygonPoints({{0, 100}, {60, 0}, {120, 100}}, 5), 1, StiftForm::dreieck, 3, true},
      {"long pentagon begun mid-side", polygonPoints({{110, 0}, {220, 0}, {239, 57}, {117, 145}, {-16, 49}, {0, 0}}, 5), 1,
       StiftForm::vieleck, 5, true},
      // Its roundness is read on its five vertices, not on a smoothed outline that rounds them off.
      {"regular pentagon", polygonPoints({{50, 0}, {100, 36}, {81, 95}, {19, 95}, {0, 36}}, 5), 1,
       StiftForm::vieleck, 5, true},
      {"line wiggling within 9 percent", wigglyLine(12), 1, StiftForm::linie, 2, false},
      // 6 units long: under 8 screen pixels at zoom 1, 12 at zoom 2.
      {"tiny line at zoom 1", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 1, StiftForm::kurve, 7, false},
      {"tiny line at zoom 2", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, 2, StiftForm::linie, 2, false},
      {"three distinct points", {{0, 0}, {0, 0.005}, {100, 0}, {100, 100}}, 1, StiftForm::kurve, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecognizedShape shape = recognizeShape(c.points, RecognizerThresholds::forZoom(c.zoom));
    EXPECT_EQ(stiftFormText(shape.kind), stiftFormText(c.kind));
    if (c.pointCount > 0) {
      EXPECT_EQ(shape.points.size(), c.pointCount);
    }
    EXPECT_EQ(shape.closed, c.closed);
  }
}

TEST(ShapeRecognizerTest, ShapesCarryTheirDefiningPoints) {
  const RecognizerThresholds t = RecognizerThresholds::forZoom(1);

  // A circle is the square round the smoothed stroke's box, whatever the overlap.
  const RecognizedShape circle = recognizeShape(arcPoints({200, 200}, 50, 50, 0, 400, 90), t);
  EXPECT_EQ(describeShape(circle), "ellipse(2 Punkte, geschlossen)");
  const QPointF size = circle.points[1] - circle.points[0];
  EXPECT_DOUBLE_EQ(size.x(), size.y());
  EXPECT_NEAR(circle.points[0].x(), 150, 2);
  EXPECT_NEAR(circle.points[1].y(), 250, 2);

  // A rectangle covers the whole box of the stroke as drawn, also a corner that overshoots.
  std::vector<QPointF> box = polygonPoints({{0, 0}, {160, 0}, {160, 90}, {0, 90}}, 5);
  box.insert(box.begin() + 32, QPointF(163, -2));  // at the corner (160, 0)
  const RecognizedShape rectangle = recognizeShape(box, t);
  EXPECT_EQ(describeShape(rectangle), "rechteck(2 Punkte, geschlossen)");
  EXPECT_THAT(rectangle.points, ::testing::ElementsAre(QPointF(0, -2), QPointF(163, 90)));

  // A line runs from the first to the last raw point; an arc through the smoothed middle.
  const std::vector<QPointF> wiggle = wigglyLine(12);
  EXPECT_THAT(recognizeShape(wiggle, t).points, ::testing::ElementsAre(wiggle.front(), wiggle.back()));
  const std::vector<QPointF> arc = arcPoints({0, 0}, 80, 80, 0, 200, 60);
  const RecognizedShape bogen = recognizeShape(arc, t);
  EXPECT_EQ(describeShape(bogen), "bogen(3 Punkte)");
  EXPECT_EQ(bogen.points.front(), arc.front());
  EXPECT_EQ(bogen.points.back(), arc.back());
  EXPECT_NEAR(std::hypot(bogen.points[1].x(), bogen.points[1].y()), 80, 1);

  // The free curve of a too small stroke keeps the deduplicated points.
  const RecognizedShape tiny = recognizeShape({{0, 0}, {0.005, 0}, {1, 0}, {1, 1}, {0, 1}}, t);
  EXPECT_EQ(describeShape(tiny), "kurve(4 Punkte)");
}

TEST(ShapeRecognizerTest, StepsHandleDegenerateInput) {
  // Coincident points turn by nothing; a reversal counts as +180, never -180.
  EXPECT_EQ(totalTurning({{0, 0}, {0, 0}, {10, 0}, {10, 0}}), 0);
  EXPECT_EQ(totalTurning({{0, 0}, {10, 0}, {0, 0}}), 180);
  EXPECT_EQ(totalTurning({{0, 0}, {-10, 0}, {0, 0}}), 180);
  EXPECT_FALSE(circularity({{0, 0}, {0, 0}, {0, 0}}));
  EXPECT_FALSE(circularity({{0, 0}, {1, 1}}));
  EXPECT_FALSE(isStraight({{3, 3}, {8, 1}, {3, 3}}, 0.09));
  EXPECT_FALSE(fitsArc({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1));
  EXPECT_FALSE(fitsPolygon({{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {5, 5}}, 0.14));
  EXPECT_FALSE(closingCutIndex({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1));
  // The first of equally far points splits the polyline.
  EXPECT_THAT(simplifyPolyline({{0, 0}, {1, 1}, {2, -1}, {3, 0}}, 0.5),
              ::testing::ElementsAre(QPointF(0, 0), QPointF(1, 1), QPointF(2, -1), QPointF(3, 0)));
  EXPECT_THAT(simplifyPolyline({{0, 0}, {1, 0.1}, {2, 0}}, 0.5), ::testing::ElementsAre(QPointF(0, 0), QPointF(2, 0)));
  // The smoothing window shrinks at the ends, which stay put.
  EXPECT_THAT(smoothPoints({{0, 0}, {10, 0}, {20, 30}, {30, 0}, {40, 0}}, 0.04),
              ::testing::ElementsAre(QPointF(0, 0), QPointF(10, 10), QPointF(20, 10), QPointF(30, 10), QPointF(40, 0)));
  // A closed stroke's last vertex near its first is no corner of its own.
  const std::vector<QPointF> corners = findCorners({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {2, 1}}, 141, 50);
  EXPECT_EQ(corners.size(), 4u);
}

TEST(ShapeRecognizerTest, TheClosingCutComesBackToTheStart) {
  // Round once and a quarter more in steps of 5°: points 0..72 make the full turn, the last of
  // them on the start.
  EXPECT_EQ(closingCutIndex(arcPoints({0, 0}, 50, 50, 0, 450, 90), 6), 73u);
  // In steps of 7° the turn completes at point 52 (364°); point 51 (357°) lies nearer the start
  // and is kept when it is within the tolerance. Else the cut is where the turn completed.
  const std::vector<QPointF> sevens = arcPoints({0, 0}, 50, 50, 0, 7 * 60, 60);
  EXPECT_EQ(closingCutIndex(sevens, 6), 52u);
  EXPECT_EQ(closingCutIndex(sevens, 1), 53u);
  // Less than a full turn is never cut.
  EXPECT_FALSE(closingCutIndex(arcPoints({0, 0}, 50, 50, 0, 350, 70), 6));
}

TEST(ShapeRecognizerTest, AClosedStrokeThatRanOnPastItsStartIsCutThereThoughItsTurningFellShort) {
  // 370° in steps of 5°, the press point 2 px off the circle as a shaky hand puts it: its first
  // step leans 30° into the turn, so the turning stays short of a full one.
  std::vector<QPointF> past = arcPoints({0, 0}, 50, 50, 0, 370, 74);
  past.front() = QPointF(51.5, 2);
  ASSERT_FALSE(closingCutIndex(past, 6));
  // Point 72 (360°) lies nearest the start.
  EXPECT_EQ(overshootCutIndex(past, 6), 73u);
  EXPECT_EQ(describeShape(recognizeShape(past, RecognizerThresholds{})), "ellipse(2 Punkte, geschlossen)");
  // A stroke ending short of its start keeps every point, or has no cut when it ends too far off.
  const std::vector<QPointF> gap = arcPoints({0, 0}, 50, 50, 0, 350, 70);
  EXPECT_EQ(overshootCutIndex(gap, 10), 71u);
  EXPECT_FALSE(overshootCutIndex(gap, 6));
}

}  // namespace
}  // namespace velmora
