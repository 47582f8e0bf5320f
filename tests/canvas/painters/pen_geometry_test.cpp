#include "app/canvas/painters/pen_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/canvas/painters/curve_edit_handles.h"
#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

MindMapNode penNode(std::string id, std::string points, std::string kind = "kurve", double x = 100, double y = 50,
                    double w = 200, double h = 80) {
  return testing::testPenNode(std::move(id), "m", std::move(kind), std::move(points), x, y, w, h);
}

TEST(PenPointsTest, SkipsPiecesThatAreNotTwoNumbers) {
  struct Case {
    const char* text;
    std::vector<QPointF> points;
  };
  const Case cases[] = {
      {"0,0 1,1", {{0, 0}, {1, 1}}},
      {"  0.5,0.25\t\n1,-2  ", {{0.5, 0.25}, {1, -2}}},  // any whitespace; no clamping
      {"0;0 1,1", {{1, 1}}},
      {"1,2,3 0.5,0.5", {{0.5, 0.5}}},
      {"a,b 1,1", {{1, 1}}},
      {"1, 2 3,", {}},
      {"nan,1 inf,1", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parsePenPoints(std::string(c.text)), c.points);
  }
  EXPECT_TRUE(parsePenPoints(std::nullopt).empty());
}

TEST(PenPointsTest, PlacesPointsOnTheNodeBox) {
  EXPECT_THAT(penStrokePoints(penNode("p", "0,0 1,1")), ElementsAre(QPointF(100, 50), QPointF(300, 130)));
  // A side below 1 counts as 1, so a flat stroke keeps its points.
  EXPECT_THAT(penStrokePoints(penNode("p", "3,0.5", "linie", 10, 20, 0.5, 0)), ElementsAre(QPointF(13, 20.5)));
}

TEST(PenPointsTest, KindComesFromTheSizeNameElseFreeCurve) {
  EXPECT_EQ(penKindOf(penNode("p", "", "bogen")), StiftForm::bogen);
  EXPECT_EQ(penKindOf(penNode("p", "", "medium")), StiftForm::kurve);
  EXPECT_EQ(penKindOf(penNode("p", "", "Linie")), StiftForm::kurve);
}

TEST(ArcThroughPointsTest, PassesTheMiddlePointOrRunsStraight) {
  const std::vector<QPointF> straight = arcThroughPoints({0, 0}, {1, 1}, {2, 2}, 48);
  ASSERT_EQ(straight.size(), 48u);
  EXPECT_EQ(straight.front(), QPointF(0, 0));
  EXPECT_EQ(straight.back(), QPointF(2, 2));
  EXPECT_DOUBLE_EQ(straight[24].x(), straight[24].y());

  // From (0, 0) through (1, 1) to (2, 0): the arc bulges toward y = 1, not round the far side.
  const std::vector<QPointF> arc = arcThroughPoints({0, 0}, {1, 1}, {2, 0}, 49);
  EXPECT_NEAR(arc[24].x(), 1, 1e-9);
  EXPECT_NEAR(arc[24].y(), 1, 1e-9);
  for (const QPointF& p : arc) EXPECT_GE(p.y(), -1e-9);
  // The long way round when the middle lies beyond the short arc.
  const std::vector<QPointF> longWay = arcThroughPoints({1, 0}, {-1, 0}, {0, 1}, 9);
  EXPECT_NEAR(longWay[4].x(), -std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(longWay[4].y(), -std::sqrt(0.5), 1e-9);
  EXPECT_EQ(arcThroughPoints({0, 0}, {1, 1}, {2, 0}, 1), (std::vector<QPointF>{{0, 0}, {2, 0}}));
}

TEST(SpacedHandleIndicesTest, FourToTwelveSegmentsAlongTheLength) {
  auto line = [](int count, double length) {
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) points.emplace_back(length * i / (count - 1), 0);
    return points;
  };
  // 11 points over 650 px at one knot per 130 px: 5 segments.
  EXPECT_THAT(spacedHandleIndices(line(11, 650), 130), ElementsAre(0, 2, 4, 6, 8, 10));
  // A short curve still gets four segments, a long one no more than twelve.
  EXPECT_THAT(spacedHandleIndices(line(9, 40), 130), ElementsAre(0, 2, 4, 6, 8));
  EXPECT_EQ(spacedHandleIndices(line(450, 450), 130).size(), 5u);
  EXPECT_EQ(spacedHandleIndices(line(101, 5000), 130).size(), 13u);
  // Fewer points than targets: neighbouring targets on one point count once.
  EXPECT_THAT(spacedHandleIndices(line(3, 40), 130), ElementsAre(0, 1, 2));
  EXPECT_THAT(spacedHandleIndices({{0, 0}, {0, 0}, {0, 0}}, 130), ElementsAre(0));
  EXPECT_THAT(spacedHandleIndices({{3, 3}}, 130), ElementsAre(0));
  EXPECT_TRUE(spacedHandleIndices({}, 130).empty());
}

TEST(CurveEditHandlesTest, OnlyASingleSelectedFreeCurveOfThreePointsHasHandles) {
  const std::vector<MindMapNode> nodes = {penNode("curve", "0,0 0.5,0.5 1,1"), penNode("line", "0,0 0.5,0.5 1,1", "linie"),
                                          penNode("short", "0,0 1,1")};
  EXPECT_EQ(handlePointsOf({"curve"}, nodes, 1, std::nullopt).size(), 3u);
  EXPECT_TRUE(handlePointsOf({"line"}, nodes, 1, std::nullopt).empty());
  EXPECT_TRUE(handlePointsOf({"short"}, nodes, 1, std::nullopt).empty());
  EXPECT_TRUE(handlePointsOf({"curve", "line"}, nodes, 1, std::nullopt).empty());
  // Kept indices of a running edit hold while all lie on the curve.
  EXPECT_THAT(handlePointsOf({"curve"}, nodes, 1, std::vector<std::size_t>{1}), ElementsAre(QPointF(200, 90)));
  EXPECT_EQ(handlePointsOf({"curve"}, nodes, 1, std::vector<std::size_t>{1, 3}).size(), 3u);
}

}  // namespace
}  // namespace velmora
