// On the canvas: two nodes typed in place, a connection dragged between them, undone and redone,
// a free pen stroke and a rectangle held until it is recognised.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class CanvasJourney : public Journey {
 protected:
  // Window points. The canvas fills the window below the top bar; new nodes are 140 × 60 and
  // centred where they are made, at a scale of 1.
  const QPoint alpha{420, 330};
  const QPoint beta{820, 330};
  const QRect between{alpha.x() + 90, alpha.y() - 6, beta.x() - alpha.x() - 180, 12};

  int linePixels(const QImage& image) const {
    const QColor page = image.pixelColor(between.center().x(), between.top() - 30);
    return pixelsOtherThan(image, between, page, 24);
  }

  void addNode(QPoint at, const std::string& label) {
    doubleClick(at.x(), at.y());
    settle();
    type(label);
    // A press on the empty canvas ends the editing and keeps the label.
    click(640, 620);
    settle();
  }
};

const MindMapNode* nodeLabelled(const std::vector<MindMapNode>& nodes, const std::string& label) {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& n) { return n.label() == label; });
  return found == nodes.end() ? nullptr : &*found;
}

TEST_F(CanvasJourney, NodesConnectionAndPenStrokesAreStoredAfterUndoAndRedo) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());

  // A space without brainstorms: a double-click starts the first one with its first node.
  addNode(alpha, "Alpha");
  addNode(beta, "Beta");
  const QImage twoNodes = grab("canvas_two_nodes");
  EXPECT_EQ(linePixels(twoNodes), 0) << "no connection yet";

  // The right anchor shows while the pointer is over the node; drag from it onto the other node.
  glideTo(alpha.x(), alpha.y());
  wait(200);
  drag({alpha.x() + 70, alpha.y()}, {beta.x() - 20, beta.y()});
  const QImage connected = settle();
  grab("canvas_connected");
  EXPECT_GT(linePixels(connected), 20) << "the connection is drawn between the nodes";

  moveTo(640, 620);
  key("ctrl+z");
  EXPECT_EQ(linePixels(settle()), 0) << "undo takes the connection away";
  key("ctrl+shift+z");
  EXPECT_GT(linePixels(settle()), 20) << "redo brings it back";

  // The pen: a quick zigzag stays a free curve; a box drawn and held still becomes a rectangle.
  click(penButton.x(), penButton.y());
  settle();
  moveTo(300, 500);
  press();
  for (int i = 1; i <= 12; ++i) {
    moveTo(300 + i * 15, 500 + (i % 2 == 0 ? 0 : 30));
    wait(12);
  }
  release();
  settle();
  const QPoint corners[] = {{700, 460}, {900, 460}, {900, 600}, {700, 600}, {700, 462}};
  moveTo(corners[0].x(), corners[0].y());
  press();
  for (std::size_t c = 1; c < std::size(corners); ++c) glideTo(corners[c].x(), corners[c].y());
  wait(900);  // held still: the stroke is recognised and morphs into a rectangle
  release();
  const QImage drawn = settle();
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
  EXPECT_NEAR(a->x() + a->width() / 2, alpha.x(), 40);
  EXPECT_LT(a->x() + a->width(), b->x()) << "Beta lies right of Alpha";
  ASSERT_EQ(a->connections().size(), 1u);
  EXPECT_EQ(a->connections()[0].substr(0, b->id().size() + 7), b->id() + ":right:");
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
