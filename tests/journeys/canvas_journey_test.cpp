// On the canvas: two nodes typed in place, a connection dragged between them, undone and redone,
// a free pen stroke and a rectangle held until it is recognised.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class CanvasJourney : public Journey {
 protected:
  // The canvas fills the window below the top bar; new nodes are 140 × 60 and centred where they
  // are made, at a scale of 1. Places on it are taken from its middle, which the first space's
  // canvas shows at the origin of its units.
  void findCanvas() {
    const Control canvas = control("/brainstorm");
    origin = canvas.rect.topLeft();
    const QPoint middle = canvas.rect.center();
    alpha = middle + QPoint(-220, -56);
    beta = middle + QPoint(180, -56);
    // Where the connection from Alpha's bottom to Beta's left side curves across; the grid's
    // dots are within the tolerance of the page colour, the line is not.
    between = QRect(middle + QPoint(-80, -56), QSize(140, 80));
    // Clear of the nodes, the toolbars and the minimap.
    empty = middle + QPoint(0, 234);
  }

  // A node's face is lighter than the canvas around it.
  bool nodeDrawnAt(const QImage& image, QPoint at) const {
    return pixelsOtherThan(image, QRect(at.x() - 50, at.y() - 4, 100, 8), image.pixelColor(empty), 12) > 400;
  }

  int linePixels(const QImage& image) const { return pixelsOtherThan(image, between, image.pixelColor(empty), 40); }

  void addNode(QPoint at, const std::string& label) {
    doubleClick(at.x(), at.y());
    // The first node also makes the first brainstorm, which a slow build shows after the page
    // first holds still: keys typed before the node is there are lost.
    waitForScreen([&](const QImage& image) { return nodeDrawnAt(image, at); }, 20000);
    settle();
    type(label);
    // A press on the empty canvas ends the editing and keeps the label.
    click(empty.x(), empty.y());
    settle();
  }

  QPoint origin;
  QPoint alpha;
  QPoint beta;
  QRect between;
  QPoint empty;
};

const MindMapNode* nodeLabelled(const std::vector<MindMapNode>& nodes, const std::string& label) {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& n) { return n.label() == label; });
  return found == nodes.end() ? nullptr : &*found;
}

TEST_F(CanvasJourney, NodesConnectionAndPenStrokesAreStoredAfterUndoAndRedo) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  findCanvas();

  // A space without brainstorms: a double-click starts the first one with its first node.
  addNode(alpha, "Alpha");
  addNode(beta, "Beta");
  const QImage twoNodes = grab("canvas_two_nodes");
  EXPECT_EQ(linePixels(twoNodes), 0) << "no connection yet";

  // The anchors show while the pointer is over the node; drag from the bottom one onto the other node.
  glideTo(alpha.x(), alpha.y());
  wait(200);
  // Dropped on Beta's left anchor; a drop on empty canvas would make a new node there instead.
  drag({alpha.x(), alpha.y() + 22}, {beta.x() - 70, beta.y()});
  const QImage connected = settle();
  grab("canvas_connected");
  EXPECT_GT(linePixels(connected), 20) << "the connection is drawn between the nodes";

  moveTo(empty.x(), empty.y());
  key("ctrl+z");
  EXPECT_EQ(linePixels(settle()), 0) << "undo takes the connection away";
  key("ctrl+shift+z");
  EXPECT_GT(linePixels(settle()), 20) << "redo brings it back";

  // A press on the empty canvas clears the selection, so no inspector covers the toolbar.
  click(empty.x(), empty.y());
  settle();
  // The pen: a quick zigzag stays a free curve; a box drawn and held still becomes a rectangle,
  // both below the nodes.
  click("penButton");
  settle();
  const QPoint zigzag = alpha + QPoint(-120, 170);
  moveTo(zigzag.x(), zigzag.y());
  press();
  for (int i = 1; i <= 12; ++i) {
    moveTo(zigzag.x() + i * 15, zigzag.y() + (i % 2 == 0 ? 0 : 30));
    wait(12);
  }
  release();
  settle();
  const QPoint box = beta + QPoint(-120, 130);
  const QPoint corners[] = {box, box + QPoint(200, 0), box + QPoint(200, 140), box + QPoint(0, 140), box + QPoint(0, 2)};
  moveTo(corners[0].x(), corners[0].y());
  press();
  for (std::size_t c = 1; c < std::size(corners); ++c) glideTo(corners[c].x(), corners[c].y());
  // Held still as a hand holds it, trembling by a pixel: the stroke is recognised and morphs
  // into a rectangle.
  for (int i = 0; i < 30; ++i) {
    moveTo(corners[4].x() + i % 2, corners[4].y());
    wait(30);
  }
  release();
  settle();
  grab("canvas_pen");
  key("Escape");
  settle();
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
  const std::vector<MindMapNode> nodes = nodesBox().values();
  const MindMapNode* a = nodeLabelled(nodes, "Alpha");
  const MindMapNode* b = nodeLabelled(nodes, "Beta");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(a->x() + a->width() / 2, alpha.x() - origin.x(), 40);
  EXPECT_LT(a->x() + a->width(), b->x()) << "Beta lies right of Alpha";
  ASSERT_EQ(a->connections().size(), 1u);
  EXPECT_EQ(a->connections()[0].substr(0, b->id().size() + 8), b->id() + ":bottom:");
  EXPECT_TRUE(b->connections().empty());
  std::vector<std::string> penKinds;
  for (const MindMapNode& node : nodes) {
    if (node.shape() == "pen") penKinds.push_back(node.size());
  }
  std::sort(penKinds.begin(), penKinds.end());
  EXPECT_EQ(penKinds, (std::vector<std::string>{"kurve", "rechteck"}));
}

}  // namespace
}  // namespace velmora::testing
