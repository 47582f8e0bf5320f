#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QPainter>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include "app/canvas/painters/connection_geometry.h"
#include "app/canvas/painters/connection_index.h"
#include "app/canvas/painters/connections_painter.h"
#include "app/canvas/painters/grid_painter.h"
#include "app/canvas/painters/marquee_painter.h"
#include "app/canvas/painters/minimap_painter.h"
#include "app/canvas/painters/peer_selection_painter.h"
#include "app/canvas/painters/strokes_painter.h"
#include "app/theme/color_rules.h"
#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

const QColor kInk(255, 0, 0);
const QColor kOther(0, 0, 255);

// Paints onto a transparent 400 × 300 picture in view pixels.
template <class Painter>
QImage rendered(const Painter& painter) {
  QImage image(400, 300, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(image.size()));
  return image;
}

// The same picture painted only where `exposed` is (clipped there, and told so).
template <class Painter>
QImage renderedOnly(const Painter& painter, const QRect& exposed) {
  QImage image(400, 300, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  canvas.setClipRect(exposed);
  painter.paint(canvas, QSizeF(image.size()), QRectF(exposed));
  return image;
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }
bool inked(const QImage& image, int x, int y) { return alphaAt(image, x, y) > 60; }
// A dot centred on the corner of four pixels colours each of them a little.
int alphaAroundCorner(const QImage& image, int x, int y) {
  return std::max({alphaAt(image, x - 1, y - 1), alphaAt(image, x, y - 1), alphaAt(image, x - 1, y), alphaAt(image, x, y)});
}
bool isBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return false;
    }
  }
  return true;
}
bool hasRgb(QRgb pixel, const QColor& color) {
  return std::abs(qRed(pixel) - color.red()) <= 3 && std::abs(qGreen(pixel) - color.green()) <= 3 &&
         std::abs(qBlue(pixel) - color.blue()) <= 3;
}

MindMapNode boxNode(const std::string& id, double x, double y, double w, double h) {
  return testing::testNodeAt(id, "m", x, y).copyWith({.width = w, .height = h});
}

std::shared_ptr<const std::vector<MindMapNode>> listOf(std::vector<MindMapNode> nodes) {
  return std::make_shared<const std::vector<MindMapNode>>(std::move(nodes));
}

TEST(GridPainterTest, DotsStayOnMultiplesOfTwentyCanvasUnitsAndVanishBelowEightPixels) {
  // Offset (−30, 5): the first column lies at x = 10, the first row at y = 5.
  const QImage grid = rendered(GridPainter{{-30, 5}, 1, kInk});
  EXPECT_GT(alphaAroundCorner(grid, 10, 5), 0);
  EXPECT_GT(alphaAroundCorner(grid, 30, 25), 0);
  EXPECT_EQ(alphaAroundCorner(grid, 20, 5), 0);
  EXPECT_EQ(alphaAroundCorner(grid, 1, 5), 0);
  EXPECT_EQ(GridPainter::firstDotAt(-30, 20), 10);
  EXPECT_EQ(GridPainter::firstDotAt(-40, 20), 0);

  EXPECT_TRUE(isBlank(rendered(GridPainter{{0, 0}, 0.39, kInk})));
  EXPECT_GT(alphaAroundCorner(rendered(GridPainter{{0, 0}, 0.4, kInk}), 8, 8), 0);
}

TEST(MarqueePainterTest, DashesFivePixelsOnFiveOffFromEachCornerAndEitherDirectionDrawsTheSame) {
  const QImage marquee = rendered(MarqueePainter{{50, 50}, {62, 90}, kInk});
  // The 12 px top edge: dashes over 0..5 and 10..12, only the faint outline between.
  EXPECT_EQ(alphaAt(marquee, 52, 50), 255);
  EXPECT_LT(alphaAt(marquee, 57, 50), 200);
  EXPECT_EQ(alphaAt(marquee, 61, 50), 255);
  EXPECT_EQ(marquee, rendered(MarqueePainter{{62, 90}, {50, 50}, kInk}));
}

TEST(ConnectionsPainterTest, ASidedConnectionLeavesTheTurnedAnchorWithAnArrowAtItsTarget) {
  const MindMapNode source = boxNode("a", 100, 100, 100, 60)
                                 .copyWith({.connections = std::vector<std::string>{"b:top:left"},
                                            .rotation = std::numbers::pi / 2});
  const MindMapNode target = boxNode("b", 300, 0, 60, 40);
  const QImage image = rendered(ConnectionsPainter{.nodes = listOf({source, target}), .lineColor = kInk});
  // "top" of the turned node sits 40 px right of its centre (150, 130) and the line leaves it
  // upward; nothing starts at the unrotated top anchor.
  EXPECT_TRUE(inked(image, 190, 127));
  EXPECT_FALSE(inked(image, 150, 88));
  // The target's left anchor (290, 20) and the open head drawn back from it.
  EXPECT_TRUE(inked(image, 289, 20));
  EXPECT_TRUE(inked(image, 284, 17) || inked(image, 284, 23));
}

TEST(ConnectionsPainterTest, AFreeDraftIsDashedAndEndsInADot) {
  const ConnectionsPainter draft{.nodes = listOf({boxNode("a", 0, 0, 100, 100)}),
                                 .draftSource = "a",
                                 .draftSourceSide = ConnectionSide::right,
                                 .draftPoint = QPointF(310, 50),
                                 .lineColor = kInk};
  const QImage image = rendered(draft);
  // From the anchor (110, 50): 6 px dashes with 4 px gaps.
  EXPECT_TRUE(inked(image, 113, 50));
  EXPECT_EQ(alphaAt(image, 118, 50), 0);
  EXPECT_TRUE(inked(image, 123, 50));
  EXPECT_TRUE(inked(image, 315, 50));  // the dot of radius 6
  EXPECT_EQ(alphaAt(image, 318, 50), 0);
}

TEST(ConnectionsPainterTest, ColourSelectionAndLiveBoxesDecideTheLook) {
  const MindMapNode target = boxNode("b", 300, 0, 60, 100);
  const MindMapNode source = boxNode("a", 0, 0, 100, 100).copyWith({.connections = std::vector<std::string>{"b:right:left:4"}});
  ConnectionsPainter painter{.nodes = listOf({source, target}), .accentColor = kOther, .lineColor = kInk};
  // Along the straight line from (110, 50) to (290, 50).
  EXPECT_TRUE(hasRgb(rendered(painter).pixel(200, 50), colorForIndex(4)));
  EXPECT_EQ(alphaAt(rendered(painter), 200, 50), 204);  // opacity 0.8
  painter.selectedConnection = ConnectionRoute{"a", ConnectionSide::right, "b", ConnectionSide::left};
  EXPECT_TRUE(hasRgb(rendered(painter).pixel(200, 50), kOther));
  EXPECT_EQ(alphaAt(rendered(painter), 200, 50), 255);
  // A node dragged live takes the connection with it before it is stored.
  const std::map<std::string, NodeBox> live = {{"b", NodeBox{300, 150, 60, 100}}};
  painter.liveNodeRects = &live;
  EXPECT_FALSE(inked(rendered(painter), 200, 50));
}

// Several curves of both kinds across and beyond a 400 × 300 picture, one end moved live.
struct CrossingConnections {
  std::shared_ptr<const std::vector<MindMapNode>> nodes = listOf({
      boxNode("a", 20, 20, 80, 40).copyWith({.connectedTo = std::vector<std::string>{"c"},
                                             .connections = std::vector<std::string>{"b:right:left:3", "d:bottom:top"}}),
      boxNode("b", 280, 200, 80, 40).copyWith({.connections = std::vector<std::string>{"a:top:bottom", "c:left:right"}}),
      boxNode("c", 600, -200, 80, 40),
      boxNode("d", -300, 500, 80, 40).copyWith({.connectedTo = std::vector<std::string>{"b"}}),
  });
  std::map<std::string, NodeBox> live = {{"d", NodeBox{150, 150, 80, 40}}};
};

TEST(ConnectionsPainterTest, PaintingOnlyTheExposedAreaLeavesTheSamePixelsThere) {
  const CrossingConnections fixture;
  const ConnectionsPainter painter{.nodes = fixture.nodes,
                                   .viewOffset = QPointF(10, -5),
                                   .selectedConnection = ConnectionRoute{"b", ConnectionSide::top, "a",
                                                                         ConnectionSide::bottom},
                                   .accentColor = kOther,
                                   .lineColor = kInk,
                                   .liveNodeRects = &fixture.live,
                                   .index = std::make_shared<const ConnectionIndex>(fixture.nodes)};
  const QImage whole = rendered(painter);
  ASSERT_FALSE(isBlank(whole));
  for (const QRect exposed : {QRect(0, 0, 400, 300), QRect(0, 0, 7, 300), QRect(390, 0, 10, 300),
                              QRect(120, 90, 60, 40), QRect(0, 293, 400, 7), QRect(395, 295, 5, 5)}) {
    const QImage part = renderedOnly(painter, exposed);
    EXPECT_EQ(part.copy(exposed), whole.copy(exposed)) << exposed.x() << "," << exposed.y();
  }
}

// A curve far longer than any view is stroked only along the stretch that crosses the exposed
// area; what lands there looks as when the whole curve is stroked.
TEST(ConnectionsPainterTest, AVeryLongCurvePaintedInPartsLooksAsPaintedWhole) {
  const auto nodes = listOf({
      boxNode("a", -9000, -2000, 80, 40).copyWith({.connectedTo = std::vector<std::string>{"b"},
                                                  .connections = std::vector<std::string>{"b:right:left"}}),
      boxNode("b", 9000, 2500, 80, 40),
  });
  const ConnectionsPainter painter{.nodes = nodes, .lineColor = kInk};
  const QImage whole = rendered(painter);
  ASSERT_FALSE(isBlank(whole));
  for (const QRect exposed : {QRect(0, 0, 400, 300), QRect(0, 0, 7, 300), QRect(150, 100, 40, 40), QRect(0, 290, 400, 10)}) {
    const QImage part = renderedOnly(painter, exposed);
    int worst = 0;
    for (int y = exposed.top(); y <= exposed.bottom(); ++y) {
      for (int x = exposed.left(); x <= exposed.right(); ++x) {
        const QRgb a = qPremultiply(whole.pixel(x, y));
        const QRgb b = qPremultiply(part.pixel(x, y));
        worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    }
    // Cut curves are flattened apart from the whole one: their antialiasing differs by a fraction
    // of a pixel's cover; a stretch cut short or misplaced would leave a whole stroke out.
    EXPECT_LE(worst, 48) << exposed.x() << "," << exposed.y();
  }
}

// A store of a few nodes repaints only where their curves were and are: every pixel that the
// change alters lies in the changed area; a change of the list's nodes themselves repaints all.
TEST(ConnectionsPainterTest, AFewChangedNodesRepaintWhereTheirCurvesWereAndAre) {
  const CrossingConnections fixture;
  const std::vector<MindMapNode>& before = *fixture.nodes;
  const auto changed = [&](std::size_t at, MindMapNode::Changes changes) {
    std::vector<MindMapNode> nodes = before;
    nodes[at] = nodes[at].copyWith(std::move(changes));
    return listOf(std::move(nodes));
  };
  struct Case {
    const char* what;
    std::shared_ptr<const std::vector<MindMapNode>> after;
  };
  const Case cases[] = {
      {"b moved", changed(1, {.x = 200, .y = 120})},
      {"a's sided connections taken away (an undo)", changed(0, {.connections = std::vector<std::string>{}})},
      {"d's plain link taken away", changed(3, {.connectedTo = std::vector<std::string>{}})},
      {"c grown", changed(2, {.width = 300, .height = 300})},
  };
  const QPointF offset(10, -5);
  const ConnectionsPainter old{.nodes = fixture.nodes, .viewOffset = offset, .lineColor = kInk};
  const QImage oldPicture = rendered(old);
  for (const Case& c : cases) {
    const ConnectionsPainter now{.nodes = c.after, .viewOffset = offset, .lineColor = kInk};
    const std::optional<QRectF> area = now.changedArea(old);
    ASSERT_TRUE(area) << c.what;
    const QRectF inView = area->translated(offset);
    const QImage newPicture = rendered(now);
    int differing = 0;
    for (int y = 0; y < newPicture.height(); ++y) {
      for (int x = 0; x < newPicture.width(); ++x) {
        if (newPicture.pixel(x, y) == oldPicture.pixel(x, y)) continue;
        ++differing;
        EXPECT_TRUE(inView.contains(QPointF(x + 0.5, y + 0.5))) << c.what << ": " << x << "," << y;
      }
    }
    EXPECT_GT(differing, 0) << c.what;
  }
  // Nodes added or taken away, or the same nodes in another order: the whole layer.
  EXPECT_FALSE((ConnectionsPainter{.nodes = listOf({before[0], before[1], before[2]}), .viewOffset = offset}.changedArea(
      ConnectionsPainter{.nodes = fixture.nodes, .viewOffset = offset})));
  EXPECT_FALSE((ConnectionsPainter{.nodes = listOf({before[1], before[0], before[2], before[3]}), .viewOffset = offset}
                    .changedArea(ConnectionsPainter{.nodes = fixture.nodes, .viewOffset = offset})));
}

TEST(ConnectionsPainterTest, AnIndexedHoverTestFindsWhatTheListTestFinds) {
  const CrossingConnections fixture;
  const ConnectionIndex index(fixture.nodes);
  // The index looks only at the curves near the point: at any zoom, the first curve a walk of all
  // finds, also where several cross.
  for (const double zoom : {0.4, 1.2, 2.5}) {
    for (int y = -40; y < 340 * zoom; y += 7) {
      for (int x = -40; x < 440 * zoom; x += 7) {
        const QPointF p(x, y);
        EXPECT_EQ(hitConnection(p, index, zoom, QPointF(10, -5)), hitConnection(p, *fixture.nodes, zoom, QPointF(10, -5)))
            << x << "," << y << " at " << zoom;
      }
    }
  }
}

// The index's links, painting and hover and drop tests are those of a fresh reading of the list.
void expectAnswersAsAFreshIndex(const ConnectionIndex& index, const std::shared_ptr<const std::vector<MindMapNode>>& list,
                                const std::string& what) {
  const auto fresh = std::make_shared<const ConnectionIndex>(list);
  ASSERT_EQ(index.links().size(), fresh->links().size()) << what;
  for (std::size_t i = 0; i < index.links().size(); ++i) {
    const ConnectionIndex::Link& got = index.links()[i];
    const ConnectionIndex::Link& want = fresh->links()[i];
    EXPECT_EQ(std::tie(got.source, got.target, got.sided, got.fromSide, got.toSide, got.colorIndex),
              std::tie(want.source, want.target, want.sided, want.fromSide, want.toSide, want.colorIndex))
        << what << ": link " << i;
  }
  for (std::size_t at = 0; at < list->size(); ++at) {
    EXPECT_EQ(index.find((*list)[at].id()), std::optional<std::size_t>(at)) << what;
    EXPECT_EQ(index.linksOfNode(at), fresh->linksOfNode(at)) << what << ": node " << at;
  }
  const auto painter = [&](std::shared_ptr<const ConnectionIndex> with) {
    return ConnectionsPainter{.nodes = list, .viewOffset = QPointF(10, -5), .lineColor = kInk, .index = with};
  };
  const auto shared = std::shared_ptr<const ConnectionIndex>(list, &index);
  EXPECT_EQ(rendered(painter(shared)), rendered(painter(fresh))) << what;
  for (const QRect exposed : {QRect(0, 0, 7, 300), QRect(120, 90, 60, 40), QRect(250, 180, 150, 120)}) {
    EXPECT_EQ(renderedOnly(painter(shared), exposed), renderedOnly(painter(fresh), exposed)) << what;
  }
  for (int y = -40; y < 340; y += 9) {
    for (int x = -40; x < 440; x += 9) {
      const QPointF p(x, y);
      EXPECT_EQ(hitConnection(p, index, 1.2, QPointF(10, -5)), hitConnection(p, *fresh, 1.2, QPointF(10, -5)))
          << x << "," << y << " after " << what;
      EXPECT_EQ(hitAnchor(p, index, 1.2, QPointF(10, -5), "b"), hitAnchor(p, *list, 1.2, QPointF(10, -5), "b"))
          << x << "," << y << " after " << what;
    }
  }
}

// Nodes moved in place, one store after another, keep the first reading of the links: painting,
// hover and drop tests over it give what a fresh reading gives. Other entries read afresh.
TEST(ConnectionsPainterTest, AnIndexUpdatedForMovedNodesAnswersAsAFreshOne) {
  const CrossingConnections fixture;
  std::vector<MindMapNode> nodes = *fixture.nodes;
  std::shared_ptr<const ConnectionIndex> index = std::make_shared<const ConnectionIndex>(fixture.nodes);
  const struct {
    std::size_t at;
    MindMapNode::Changes change;
  } steps[] = {
      {0, {.x = 260, .y = 40}},                      // a's curves now cross b's
      {1, {.x = 30, .y = 230, .width = 120}},        // b moves and grows
      {0, {.x = 20, .y = 20}},                       // a back where the reading had it
      {3, {.connectedTo = std::vector<std::string>{}}},  // d's link goes: a fresh reading
  };
  for (const auto& step : steps) {
    nodes[step.at] = nodes[step.at].copyWith(step.change);
    const auto list = listOf(nodes);
    index = ConnectionIndex::updated(index, list, {step.at});
    expectAnswersAsAFreshIndex(*index, list, std::to_string(step.at));
  }
}

// Nodes put in and taken out anywhere in the order (a paste, a delete, an undo of either) keep
// the reading of the other links: links, painting and hit tests are those of a fresh reading,
// also when a node that entries name comes back.
TEST(ConnectionsPainterTest, AnIndexUpdatedForNodesPutInAndTakenOutAnswersAsAFreshOne) {
  const CrossingConnections fixture;
  std::vector<MindMapNode> nodes = *fixture.nodes;  // a, b, c, d
  const MindMapNode b = nodes[1];
  const MindMapNode c = nodes[2];
  const MindMapNode cd = boxNode("cd", 200, 10, 60, 30).copyWith({.connectedTo = std::vector<std::string>{"b"}});
  std::shared_ptr<const ConnectionIndex> index = std::make_shared<const ConnectionIndex>(fixture.nodes);
  const auto put = [&](std::size_t at, const MindMapNode& node) { nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), node); };
  const auto take = [&](std::size_t at) { nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at)); };
  const struct {
    const char* what;
    std::function<void()> edit;
    ConnectionIndex::ListChange change;
  } steps[] = {
      {"two new nodes aiming at each other and the old ones",
       [&] {
         put(1, boxNode("ab", 150, 120, 60, 30).copyWith({.connectedTo = std::vector<std::string>{"a"},
                                                          .connections = std::vector<std::string>{"cd:bottom:top:5"}}));
         put(4, cd);
       },
       {.removed = {}, .inserted = {1, 4}, .changed = {}}},
      {"a node in the middle taken out, with the links to it", [&] { take(2); }, {.removed = {2}, .inserted = {}, .changed = {}}},
      {"a new node that another names taken out", [&] { take(3); }, {.removed = {3}, .inserted = {}, .changed = {}}},
      {"and put back", [&] { put(3, cd); }, {.removed = {}, .inserted = {3}, .changed = {}}},
      {"a new node moved and another old one taken out",
       [&] {
         nodes[1] = nodes[1].copyWith({.x = 40, .y = 200});
         take(2);
       },
       {.removed = {2}, .inserted = {}, .changed = {1}}},
      {"a node put in first", [&] { put(0, boxNode("e", 300, 60, 50, 30).copyWith({.connectedTo = std::vector<std::string>{"d"}})); },
       {.removed = {}, .inserted = {0}, .changed = {}}},
      {"the taken-out nodes back, which entries name", [&] {
         put(2, b);
         put(4, c);
       },
       {.removed = {}, .inserted = {2, 4}, .changed = {}}},
      {"the first and the last taken out", [&] {
         take(nodes.size() - 1);
         take(0);
       },
       {.removed = {0, 6}, .inserted = {}, .changed = {}}},
  };
  for (const auto& step : steps) {
    step.edit();
    const auto list = listOf(nodes);
    index = ConnectionIndex::updated(index, list, step.change);
    expectAnswersAsAFreshIndex(*index, list, step.what);
  }
}

TEST(ConnectionsPainterTest, APanByWholePixelsAloneNeedsNoRepaint) {
  const auto nodes = listOf({boxNode("a", 0, 0, 10, 10)});
  const ConnectionsPainter old{.nodes = nodes, .viewOffset = QPointF(-20.25, 4)};
  EXPECT_FALSE((ConnectionsPainter{.nodes = nodes, .viewOffset = QPointF(-13.25, 1)}.connectionsNeedRepaint(old)));
  EXPECT_TRUE((ConnectionsPainter{.nodes = nodes, .viewOffset = QPointF(-13.5, 1)}.connectionsNeedRepaint(old)));
  EXPECT_TRUE((ConnectionsPainter{.nodes = nodes, .viewOffset = QPointF(-13.25, 1.5)}.connectionsNeedRepaint(old)));
}

TEST(ConnectionsPainterTest, RepaintsForANewListObjectEvenWithEqualContent) {
  const auto nodes = listOf({boxNode("a", 0, 0, 10, 10)});
  const ConnectionsPainter old{.nodes = nodes};
  const ConnectionsPainter same{.nodes = nodes};
  const ConnectionsPainter copied{.nodes = listOf(*nodes)};
  const ConnectionsPainter snapping{.nodes = nodes, .connectionSnap = 0.5};
  EXPECT_FALSE(same.connectionsNeedRepaint(old));
  EXPECT_TRUE(copied.connectionsNeedRepaint(old));
  EXPECT_TRUE(snapping.connectionsNeedRepaint(old));
}

MindMapNode penStroke(const std::string& id, const std::string& kind, const std::string& points, double width) {
  MindMapNode::Fields fields = boxNode(id, 100, 50, 200, 80).fields();
  fields.shape = "pen";
  fields.size = kind;
  fields.penPoints = points;
  fields.strokeWidth = width;
  fields.colorIndex = 5;
  return MindMapNode(std::move(fields));
}

TEST(StrokesPainterTest, PenPointsAreFractionsOfTheNodeBox) {
  const QImage image = rendered(StrokesPainter{.penNodes = listOf({penStroke("p", "linie", "0,0 1,1", 0)})});
  // From (100, 50) to (300, 130), 2 units wide for a width that is not above 0.
  EXPECT_TRUE(inked(image, 100, 50));
  EXPECT_TRUE(inked(image, 200, 90));
  EXPECT_TRUE(inked(image, 300, 130));
  EXPECT_FALSE(inked(image, 200, 94));
  EXPECT_FALSE(inked(image, 304, 132));
  // One point draws nothing; a selected stroke gets an outline 6 px outside its points.
  EXPECT_TRUE(isBlank(rendered(StrokesPainter{.penNodes = listOf({penStroke("p", "linie", "0,0", 4)})})));
  const QImage selected = rendered(StrokesPainter{.penNodes = listOf({penStroke("p", "linie", "0,0 1,1", 1)}),
                                                  .selection = std::make_shared<const std::set<std::string>>(
                                                      std::set<std::string>{"p"}),
                                                  .accentColor = kOther});
  EXPECT_GT(qBlue(selected.pixel(200, 136)), 100);
}

// A repaint of part of the view draws only the strokes that reach it, with the shapes read once
// or read at the paint: the pixels there are the same as a paint of everything. The arc bends out
// past its points on the left, where a strip that holds nothing else must still show it.
TEST(StrokesPainterTest, PaintingOnlyTheExposedAreaLeavesTheSamePixelsThere) {
  const auto nodes = listOf({
      penStroke("line", "linie", "0,0 1,1", 3),
      penStroke("arc", "bogen", "0,0.5 0.05,0 0.1,0.5", 4),
      penStroke("curve", "kurve", "0,1 0.3,0.2 0.6,0.9 1,0.1", 2).copyWith({.x = 40, .y = 180}),
      penStroke("box", "rechteck", "0,0 1,1", 6).copyWith({.x = 250, .y = 200, .width = 100, .height = 60}),
  });
  const StrokesPainter painter{.penNodes = nodes,
                               .viewOffset = QPointF(10, -5),
                               .selection = std::make_shared<const std::set<std::string>>(std::set<std::string>{"curve"}),
                               .accentColor = kOther};
  StrokesPainter withShapes = painter;
  withShapes.penShapes = std::make_shared<const std::vector<PenStrokeShape>>(penStrokeShapes(*nodes));
  const QImage whole = rendered(painter);
  const QRect leftOfTheArcsPoints(90, 40, 9, 50);
  ASSERT_FALSE(isBlank(whole.copy(leftOfTheArcsPoints)));
  for (const QRect exposed : {QRect(0, 0, 400, 300), leftOfTheArcsPoints, QRect(120, 90, 60, 40), QRect(0, 293, 400, 7),
                              QRect(340, 240, 30, 30), QRect(30, 170, 40, 30)}) {
    EXPECT_EQ(renderedOnly(painter, exposed).copy(exposed), whole.copy(exposed)) << exposed.x() << "," << exposed.y();
    EXPECT_EQ(renderedOnly(withShapes, exposed).copy(exposed), whole.copy(exposed)) << exposed.x() << "," << exposed.y();
  }
}

TEST(PeerSelectionPainterTest, OutlinesPeerNodesWithAShadowWhileDragged) {
  PeerSelectionPainter painter{.nodes = listOf({boxNode("n", 100, 100, 100, 50)}),
                               .peerSelections = {{"n", false}},
                               .outlineColor = kInk};
  const QImage still = rendered(painter);
  // Margin 4 px at zoom 1: the outline runs along y = 96.
  EXPECT_TRUE(inked(still, 150, 96));
  EXPECT_EQ(alphaAt(still, 150, 170), 0);
  painter.peerSelections["n"] = true;
  const QImage dragged = rendered(painter);
  EXPECT_GT(alphaAt(dragged, 150, 170), 20);
  EXPECT_EQ(qRed(dragged.pixel(150, 170)), 0);
  // Far out the margin and corner stay within 2..8 and 2..9 px.
  painter.zoom = 3;
  painter.viewOffset = QPointF(-250, -250);
  painter.peerSelections["n"] = false;
  const QImage near = rendered(painter);  // the box's top at y = 50, the outline 8 px above
  EXPECT_TRUE(inked(near, 200, 42));
  EXPECT_EQ(alphaAt(near, 200, 38), 0);
}

TEST(MinimapPainterTest, ScalesTheWorldIntoTheMapCentred) {
  // Twice as wide as high: scaled by 180 / 360 and centred vertically (30 px above and below).
  const MinimapPainter map{.nodes = listOf({boxNode("n", 0, 0, 40, 40).copyWith({.colorIndex = -1})}),
                           .worldBounds = QRectF(0, 0, 360, 120),
                           .viewOffset = QPointF(-2000, -2000),
                           .zoom = 1,
                           .viewportSize = QSizeF(10, 10),
                           .accentColor = kOther};
  QImage image(180, 120, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  map.paint(canvas, QPointF(0, 0));
  canvas.end();
  EXPECT_EQ(qAlpha(image.pixel(10, 40)), 179);
  EXPECT_TRUE(hasRgb(image.pixel(10, 40), colorForIndex(-1)));
  EXPECT_EQ(qAlpha(image.pixel(10, 25)), 0);
}

TEST(MinimapPainterTest, ANodeOfAFewMapPixelsFillsItsWholeBox) {
  // Scaled by a half: the 6 × 6 node covers the map's pixels 1 to 3 each way, too small for the
  // corners' rounding of two pixels, so its corner pixels are as full as its middle.
  const MinimapPainter map{.nodes = listOf({boxNode("n", 2, 2, 6, 6).copyWith({.colorIndex = -1})}),
                           .worldBounds = QRectF(0, 0, 360, 240)};
  QImage image(180, 120, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  map.paintNodes(canvas, QPointF(0, 0));
  canvas.end();
  for (const QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(2, 2)}) {
    EXPECT_EQ(qAlpha(image.pixel(at)), 179) << at.x() << "," << at.y();
  }
  EXPECT_EQ(qAlpha(image.pixel(4, 2)), 0);
}

}  // namespace
}  // namespace velmora
