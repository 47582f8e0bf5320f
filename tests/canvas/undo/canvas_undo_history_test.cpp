#include "app/canvas/undo/canvas_undo_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::idsOf;
using testing::testNode;

// The history over a node list and a selection that the test changes directly.
class CanvasUndoHistoryTest : public ::testing::Test {
 protected:
  std::vector<MindMapNode> nodes{testNode("a1", "A"), testNode("b1", "B"), testNode("a2", "A")};
  std::optional<std::string> selected = "A";
  CanvasUndoHistory history{[this] { return snapshotBrainstormNodes(nodes, selected); }};

  void moveNode(const std::string& id, double x) {
    for (MindMapNode& node : nodes) {
      if (node.id() == id) node = node.copyWith({.x = x});
    }
  }
  double topUndoX(const std::string& id) const {
    for (const MindMapNode& node : history.undoStack().back().nodes) {
      if (node.id() == id) return node.x();
    }
    return -1;
  }
};

TEST_F(CanvasUndoHistoryTest, SnapshotHoldsTheShownBrainstormsNodesInListOrder) {
  const CanvasSnapshot snapshot = history.takeSnapshot();
  EXPECT_EQ(snapshot.brainstormId, "A");
  EXPECT_THAT(idsOf(snapshot.nodes), ElementsAre("a1", "a2"));

  selected.reset();
  EXPECT_THAT(history.takeSnapshot().nodes, IsEmpty());
}

TEST_F(CanvasUndoHistoryTest, KeepsTheNewestFiftyStepsAndAPushClearsRedo) {
  for (int i = 0; i < 51; ++i) {
    moveNode("a1", i);
    history.pushUndoSnapshot();
  }
  ASSERT_EQ(history.undoStack().size(), 50u);
  EXPECT_EQ(history.undoStack().front().nodes[0].x(), 1);  // the push at x = 0 was dropped
  EXPECT_EQ(history.state(), (CanvasUndoSteps{50, 0}));

  ASSERT_TRUE(history.takeUndoStep());
  EXPECT_EQ(history.state(), (CanvasUndoSteps{49, 1}));
  history.pushUndoSnapshot();
  EXPECT_THAT(history.redoStack(), IsEmpty());
  EXPECT_FALSE(history.canRedo("A"));
}

TEST_F(CanvasUndoHistoryTest, NestedTransactionsMakeOneStepRecordedWhenTheFirstOpens) {
  history.beginEdit("gesture:a1");
  moveNode("a1", 10);
  history.pushUndoSnapshot();  // silent: the transaction has recorded the state already
  history.beginEdit("multi");
  history.beginEdit("gesture:a1");
  moveNode("a1", 20);
  history.endEdit("gesture:a1");
  ASSERT_EQ(history.undoStack().size(), 1u);
  EXPECT_EQ(topUndoX("a1"), 0);

  history.endEdit("never-opened");
  history.endEdit("multi");
  EXPECT_EQ(history.undoStack().size(), 1u);
  EXPECT_THAT(history.openTransactions(), IsEmpty());
  history.pushUndoSnapshot();  // recording again once every transaction is closed
  EXPECT_EQ(history.undoStack().size(), 2u);
}

TEST_F(CanvasUndoHistoryTest, ATransactionThatChangedNothingLeavesNoStep) {
  history.pushUndoSnapshot();
  moveNode("a1", 5);

  // Dragged away and back, or a label editor opened and closed without a change.
  history.beginEdit("gesture:a1");
  moveNode("a1", 50);
  history.beginEdit("slider");
  history.endEdit("gesture:a1");
  EXPECT_EQ(history.undoStack().size(), 2u);  // another transaction is still open
  moveNode("a1", 5);
  history.endEdit("slider");
  ASSERT_EQ(history.undoStack().size(), 1u);
  EXPECT_EQ(topUndoX("a1"), 0);  // the step before the transaction stays

  // A change in another brainstorm made while the transaction is open is not a change here.
  history.beginEdit("edit:a2");
  moveNode("b1", 99);
  history.endEdit("edit:a2");
  EXPECT_EQ(history.undoStack().size(), 1u);
}

TEST_F(CanvasUndoHistoryTest, UndoAndRedoSwapTheCurrentNodesWithTheNewestStep) {
  EXPECT_FALSE(history.takeUndoStep());  // empty stack
  history.pushUndoSnapshot();
  moveNode("a1", 30);

  selected.reset();
  EXPECT_FALSE(history.takeUndoStep());  // no brainstorm shown
  EXPECT_EQ(history.state(), (CanvasUndoSteps{1, 0}));
  selected = "A";

  const std::optional<CanvasSnapshot> undone = history.takeUndoStep();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->nodes[0].x(), 0);
  ASSERT_EQ(history.redoStack().size(), 1u);
  EXPECT_EQ(history.redoStack().back().nodes[0].x(), 30);
  EXPECT_FALSE(history.takeUndoStep());
  EXPECT_EQ(history.redoStack().size(), 1u);

  moveNode("a1", 0);  // the holder restored the snapshot
  const std::optional<CanvasSnapshot> redone = history.takeRedoStep();
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->nodes[0].x(), 30);
  EXPECT_EQ(history.state(), (CanvasUndoSteps{1, 0}));
  EXPECT_EQ(topUndoX("a1"), 0);
}

TEST_F(CanvasUndoHistoryTest, StepsOfAnotherBrainstormArePassedOverAndKept) {
  history.pushUndoSnapshot();  // A
  selected = "B";
  EXPECT_FALSE(history.canUndo("B"));
  EXPECT_FALSE(history.takeUndoStep());
  EXPECT_EQ(history.undoStack().size(), 1u);

  history.pushUndoSnapshot();  // B
  selected = "A";
  history.pushUndoSnapshot();  // A again, newest
  selected = "B";
  const std::optional<CanvasSnapshot> undone = history.takeUndoStep();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->brainstormId, "B");
  EXPECT_THAT(idsOf(undone->nodes), ElementsAre("b1"));
  ASSERT_EQ(history.undoStack().size(), 2u);
  EXPECT_EQ(history.undoStack()[0].brainstormId, "A");
  EXPECT_EQ(history.undoStack()[1].brainstormId, "A");

  selected = "A";
  EXPECT_FALSE(history.takeRedoStep());  // the redo step is B's
  EXPECT_TRUE(history.canUndo("A"));
  EXPECT_TRUE(history.canRedo("B"));
}

}  // namespace
}  // namespace velmora
