/*
 * Checks how several selected nodes are scaled and moved together, first as a plain function over
 * a node list, then as a whole gesture on a canvas with two stored nodes. A gesture goes start,
 * steps, end: the steps show in the nodes provider, and the end writes the stored nodes and
 * records the undo step. The tests therefore compare the provider, the storage and the undo stack
 * at different points of the same gesture.
 */
#include "app/canvas/screen/multi_transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"

namespace velmora {
namespace {

// Builds the node from a changed copy of a plain node's fields, so that whatever a case does not
// name keeps its test default.
MindMapNode sized(const std::string& id, double x, double y, double w, double h, const std::string& shape = "rounded") {
  MindMapNode::Fields fields = testing::testNodeAt(id, "b", x, y).fields();
  fields.width = w;
  fields.height = h;
  fields.shape = shape;
  return MindMapNode(std::move(fields));
}

TEST(ScaledAboutCentreTest, ScalesFromTheBoxCentreWithinTheSizeBoundsPerKind) {
  struct Case {
    const char* name;
    MindMapNode node;
    double factor;
    double width;
    double height;
  };
  // In the first case 100 × 0.3 = 30 and 80 × 0.3 = 24 are raised to 40 and 30, while the pen
  // keeps 30 and 24. In the last, the factor 9 becomes 5: 100 gives 500, and 200 gives 1000, cut
  // to 600.
  const Case cases[] = {
      {"a node stops at 40 × 30", sized("n", 0, 0, 100, 80), 0.3, 40, 30},
      {"a pen stroke goes down to 1", sized("p", 0, 0, 100, 80, "pen"), 0.3, 30, 24},
      {"the factor stops at 0.2", sized("p", 0, 0, 100, 100, "pen"), 0.01, 20, 20},
      {"and at 5; sizes at 800 × 600", sized("n", 0, 0, 100, 200), 9, 500, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MindMapNode> scaled = scaledAboutCentre({c.node}, c.factor);
    EXPECT_EQ(scaled[0].width(), c.width);
    EXPECT_EQ(scaled[0].height(), c.height);
  }
  // Positions follow the centre (100, 50) of both boxes and are not clamped.
  const std::vector<MindMapNode> two = scaledAboutCentre({sized("a", 0, 0, 50, 100), sized("b", 150, 0, 50, 100)}, 2);
  // Each corner moves to centre + (corner - centre) × 2: 100 - 200 = -100 and 50 - 100 = -50 here,
  // and 100 + 50 × 2 = 200 for the second node.
  EXPECT_EQ(two[0].x(), -100);
  EXPECT_EQ(two[0].y(), -50);
  EXPECT_EQ(two[1].x(), 200);
}

class MultiTransformTest : public testing::CanvasProfileTest {
 protected:
  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
    putNode("a", "b", 0, 0, 100, 60);
    putNode("c", "b", 200, 100, 100, 60);
    state = std::make_unique<BrainstormCanvasState>(container, CanvasViewHooks{});
    state->selection().select({"a", "c"});
    transform = std::make_unique<MultiTransform>(container, *state);
  }
  std::size_t undoSteps() { return container.notifier(canvasUndoProvider).undoStack().size(); }

  // The transform is built on *state, so it is declared after it and destroyed before it.
  std::unique_ptr<BrainstormCanvasState> state;
  std::unique_ptr<MultiTransform> transform;
};

TEST_F(MultiTransformTest, StepsStartFromTheSnapshotAndOnlyTheEndStoresOneUndoStep) {
  state->view().setScale(2);
  transform->startMultiTransform();
  transform->moveMultiTransform({20, 0});
  transform->moveMultiTransform({40, 10});  // from the start, not from the last step
  // The sum does not depend on the order of the list. At scale 2 a pointer offset of 40 is 20 on
  // the canvas; adding up both steps would have given 30 for each node.
  EXPECT_EQ(container.read(nodesProvider)[0].x() + container.read(nodesProvider)[1].x(), 20 + 220);
  EXPECT_EQ(storedNode("a")->x(), 0) << "moved in memory only";
  transform->endMultiTransform();
  EXPECT_EQ(storedNode("a")->x(), 20);
  // The vertical offset is divided by the scale as well: 100 + 10 / 2 = 105.
  EXPECT_EQ(storedNode("c")->y(), 105);
  EXPECT_EQ(undoSteps(), 1u);
  EXPECT_FALSE(state->multiTransform().nodes());

  transform->startMultiTransform();
  transform->scaleMultiTransform(1.5);
  transform->scaleMultiTransform(1.0);  // back where it began
  transform->endMultiTransform();
  EXPECT_EQ(undoSteps(), 1u) << "a transform that ends where it began adds no step";
  // A transaction left open would keep later edits from recording steps of their own.
  EXPECT_TRUE(container.notifier(canvasUndoProvider).openTransactions().empty());

  // The step holds every node the end stored in its one write.
  EXPECT_TRUE(container.notifier(nodesProvider).undoCanvas());
  EXPECT_EQ(storedNode("a")->x(), 0);
  EXPECT_EQ(storedNode("c")->y(), 100);
}

}  // namespace
}  // namespace velmora
