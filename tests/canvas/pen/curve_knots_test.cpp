/*
 * Checks how a curve is edited by its knots, which are indices into its list of points. One
 * function finds the knot near a position, the other moves a knot to a target and takes the points
 * around it along, less and less towards the neighbouring knots. Both must cope with indices that
 * fit neither list.
 */
#include "app/canvas/pen/curve_knots.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// 11 points along y = 0 from x = 0 to 10, knots at 0, 5 and 10.
std::vector<QPointF> straightCurve() {
  std::vector<QPointF> points;
  for (int x = 0; x <= 10; ++x) points.emplace_back(x, 0);
  return points;
}

TEST(CurveKnotsTest, ADraggedKnotPullsTheStretchUpToItsNeighbours) {
  const std::vector<std::size_t> knots{0, 5, 10};
  // One unit from the knot of a five-unit stretch: u = 0.2, and 1 − (6u⁵ − 15u⁴ + 10u³) = 0.94208.
  struct Case {
    const char* name;
    std::size_t knot;
    QPointF target;
    std::vector<double> ys;
  };
  // The neighbours stay fixed, so an end knot pulls one stretch only and the far half keeps its
  // zeros. Two units away u is 0.4 and the share 0.68256, which gives 6.8256 of the 10.
  const Case cases[] = {
      {"middle knot", 1, {5, 10}, {0, 0.5792, 3.1744, 6.8256, 9.4208, 10, 9.4208, 6.8256, 3.1744, 0.5792, 0}},
      {"first knot", 0, {0, 10}, {10, 9.4208, 6.8256, 3.1744, 0.5792, 0, 0, 0, 0, 0, 0}},
      {"last knot", 2, {10, 10}, {0, 0, 0, 0, 0, 0, 0.5792, 3.1744, 6.8256, 9.4208, 10}},
      {"a knot out of range", 3, {5, 10}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"onto its own point", 1, {5, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QPointF> deformed = deformAtKnot(straightCurve(), knots, c.knot, c.target);
    ASSERT_EQ(deformed.size(), c.ys.size());
    for (std::size_t j = 0; j < deformed.size(); ++j) {
      EXPECT_NEAR(deformed[j].y(), c.ys[j], 1e-4) << j;
      // Each target has the x its point already had, so the pull is purely vertical and no x may
      // change.
      EXPECT_DOUBLE_EQ(deformed[j].x(), static_cast<double>(j));
    }
  }
  // A knot index past the points is left alone too.
  EXPECT_EQ(deformAtKnot(straightCurve(), {0, 5, 40}, 2, {3, 3}), straightCurve());
}

TEST(CurveKnotsTest, TheNearestKnotWithinReachWinsAndTiesGoToTheFirst) {
  const std::vector<QPointF> points = straightCurve();
  const std::vector<std::size_t> knots{0, 5, 10};
  struct Case {
    QPointF at;
    double radius;
    std::optional<std::size_t> knot;
  };
  // The radius is inclusive: (10, −2) is exactly 2 from the last knot and still finds it. (2.5, 0)
  // is 2.5 from both knots 0 and 1, and the lower index wins.
  const Case cases[] = {
      {{4, 1}, 3, 1}, {{2.5, 0}, 2.5, 0}, {{7.5, 0}, 2.5, 1}, {{2.5, 3}, 2.5, std::nullopt}, {{10, -2}, 2, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestKnot(points, knots, c.at, c.radius), c.knot) << c.at.x();
  // Index 99 has no point and is skipped, which leaves knot 0, 10 units away and within the reach
  // of 20.
  EXPECT_EQ(nearestKnot(points, {0, 99}, {10, 0}, 20), 0u);
}

}  // namespace
}  // namespace velmora
