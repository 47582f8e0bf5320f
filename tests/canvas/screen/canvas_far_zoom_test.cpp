// The canvas with a whole map in view, so far out that every node is a few pixels: the bodies
// show, follow their changes and take the pointer as closer in, and the way back in shows the
// picture it left.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <numbers>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "tests/canvas/screen/canvas_page_test.h"
#include "tests/support/finish_animations.h"

namespace velmora {
namespace {

// A body of 140 × 60 units is 7 × 3 pixels here: no border, shadow or text, only its fill.
constexpr double kFarZoom = 0.05;
const QPointF kFarOffset(100, 100);

class CanvasFarZoomTest : public testing::CanvasPageTest {
 protected:
  void SetUp() override {
    CanvasPageTest::SetUp();
    nodesBox().put(testing::testNodeAt("plain", "b", 0, 0).copyWith(
        {.width = 140, .height = 60, .connections = std::vector<std::string>{"filled:right:left"}}));
    nodesBox().put(testing::testNodeAt("filled", "b", 400, 0).copyWith({.width = 140, .height = 60, .fillColorIndex = 3}));
    nodesBox().put(testing::testNodeAt("diamond", "b", 800, 0).copyWith(
        {.shape = "diamond", .width = 140, .height = 60, .fillColorIndex = 5}));
    nodesBox().put(testing::testNodeAt("turned", "b", 0, 400).copyWith(
        {.width = 140, .height = 60, .rotation = std::numbers::pi / 6, .fillColorIndex = 7}));
    putNode("picked", "b", 400, 400);
  }

  void viewAt(double scale, const QPointF& offset) {
    page->state().update([&] { page->state().view().setTransform(scale, offset); });
    testing::runCanvasFrame();
  }
  QImage picture() const { return page->canvasView()->viewport()->grab().toImage(); }
  // The colour shown in the middle of the node's body at (x, y).
  QColor middleOf(double x, double y) const {
    return picture().pixelColor(page->state().toScreen(QPointF(x + 70, y + 30)).toPoint());
  }
  static void expectColour(const QColor& seen, const QColor& wanted, const char* what, int off = 6) {
    EXPECT_LE(std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                  std::abs(seen.blue() - wanted.blue()),
              off)
        << what << ": " << seen.name().toStdString() << " instead of " << wanted.name().toStdString();
  }
};

TEST_F(CanvasFarZoomTest, FarOutEveryBodyShowsItsFillAndFollowsItsChanges) {
  BrainstormCanvas& p = showPage();
  const double nearScale = p.state().view().scale();
  const QPointF nearOffset = p.state().view().offset();
  viewAt(kFarZoom, kFarOffset);
  const QColor card = paletteOf().preset.card;
  const QColor page = paletteOf().preset.page;
  const struct {
    const char* id;
    QPointF at;
    QColor fill;
  } bodies[] = {{"plain", {0, 0}, card},
                {"filled", {400, 0}, colorForIndex(3)},
                {"diamond", {800, 0}, colorForIndex(5)},
                {"turned", {0, 400}, colorForIndex(7)},
                {"picked", {400, 400}, card}};
  for (const auto& body : bodies) {
    ASSERT_TRUE(p.nodeView(body.id)) << body.id;
    EXPECT_TRUE(p.nodeView(body.id)->bodyPaintedByLayer()) << body.id;
    expectColour(middleOf(body.at.x(), body.at.y()), body.fill, body.id);
  }
  // Between the first two runs their connection: from the right anchor at (150, 30) to the left
  // one at (390, 30), a line of a pixel along the row of y = 101.5, at opacity 0.8 over the page.
  const QColor line = lerpColor(page, paletteOf().preset.textSecondary, 0.8);
  expectColour(picture().pixelColor(p.state().toScreen(QPointF(270, 30)).toPoint() - QPoint(0, 1)), line,
               "the connection", 40);
  // Below the bodies lies the page.
  expectColour(middleOf(200, 200), page, "between the bodies");

  // A move and a new fill, stored while far out, show where they happened and nowhere else.
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  nodes.moveNode("plain", 0, 200);
  nodes.updateNode(storedNode("filled")->copyWith({.fillColorIndex = 9}));
  testing::runCanvasFrame();
  testing::finishAnimations(*p.nodeView("plain"));
  testing::runCanvasFrame();
  expectColour(middleOf(0, 0), page, "where the moved body was");
  expectColour(middleOf(0, 200), card, "where the moved body is");
  expectColour(middleOf(400, 0), colorForIndex(9), "the new fill");
  // Back where the views were painted first, they show what changed meanwhile.
  viewAt(nearScale, nearOffset);
  expectColour(middleOf(400, 0), colorForIndex(9), "the new fill closer in");
  expectColour(middleOf(0, 0), page, "where the moved body was, closer in");
  viewAt(kFarZoom, kFarOffset);

  // A click on a body of a few pixels still selects its node, which then shows itself.
  QTest::mouseClick(p.canvasView()->viewport(), Qt::LeftButton, {}, p.state().toScreen(QPointF(470, 430)).toPoint());
  testing::runCanvasFrame();
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{"picked"});
  EXPECT_FALSE(p.nodeView("picked")->bodyPaintedByLayer());
  expectColour(middleOf(400, 400), card, "the selected body");
}

TEST_F(CanvasFarZoomTest, BackInFromFarOutTheCanvasLooksAsBefore) {
  BrainstormCanvas& p = showPage();
  viewAt(1, QPointF(20, 20));
  const QImage before = picture();
  viewAt(kFarZoom, kFarOffset);
  ASSERT_TRUE(p.nodeView("plain")->bodyPaintedByLayer());
  viewAt(1, QPointF(20, 20));
  for (const char* id : {"plain", "filled", "diamond", "turned", "picked"}) {
    EXPECT_FALSE(p.nodeView(id)->bodyPaintedByLayer()) << id;
  }
  // The grid's dots along the last row and column of the viewport come and go with how the
  // background was painted; the nodes lie well inside.
  const QRect inside = before.rect().adjusted(0, 0, -1, -1);
  EXPECT_EQ(picture().copy(inside), before.copy(inside));
}

}  // namespace
}  // namespace velmora
