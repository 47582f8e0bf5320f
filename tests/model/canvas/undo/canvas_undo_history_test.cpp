/*
 * Exercises the undo history without a holder or storage. The fixture keeps its nodes in a plain
 * map, notes each move in the journal and applies the writes that the history hands out, because
 * the history does not touch the nodes itself. A step gathers what the journal notes after a push
 * or inside a transaction. The tests cover the step limit, nested transactions, steps of several
 * brainstorms and a user without the edit right.
 */
#include "app/model/canvas/undo/canvas_undo_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

using ::testing::IsEmpty;
using testing::testNodeAt;

// The history over a node map that the test writes as the holder would, noting each write.
class CanvasUndoHistoryTest : public ::testing::Test {
 protected:
  std::map<std::string, MindMapNode> nodes{{"a1", testNodeAt("a1", "A")}, {"b1", testNodeAt("b1", "B")}};
  std::optional<std::string> selected = "A";
  bool mayEdit = true;
  std::shared_ptr<ChangeJournal<MindMapNode>> journal = std::make_shared<ChangeJournal<MindMapNode>>();
  // The callbacks read the members when they are called, so a test switches the brainstorm or the
  // right by assigning selected or mayEdit.
  CanvasUndoHistory history{[this] { return selected; }, [this] { return journal; }, [this] { return mayEdit; }};

  std::optional<MindMapNode> find(const std::string& id) const {
    const auto found = nodes.find(id);
    return found == nodes.end() ? std::nullopt : std::optional(found->second);
  }
  void moveNode(const std::string& id, double x) {
    const MindMapNode moved = nodes.at(id).copyWith({.x = x});
    // Noted before the map changes, while nodes.at still gives the old node. In the other order
    // both sides of the change would be equal.
    journal->note(id, nodes.at(id), moved);
    nodes.insert_or_assign(id, moved);
  }
  bool undo() { return apply(history.takeUndoStep([this](const std::string& id) { return find(id); })); }
  bool redo() { return apply(history.takeRedoStep([this](const std::string& id) { return find(id); })); }
  // These writes are not noted in the journal, so an undo does not become a change to undo in
  // turn. Without a step to take the result is false, which ends the loops that undo or redo
  // everything.
  bool apply(const std::optional<std::vector<CanvasUndoHistory::Change>>& writes) {
    if (!writes) return false;
    for (const auto& write : *writes) {
      if (write.after) {
        nodes.insert_or_assign(write.id, *write.after);
      } else {
        // A write without an after stands for a node that does not exist on that side of the step.
        nodes.erase(write.id);
      }
    }
    return true;
  }
};

TEST_F(CanvasUndoHistoryTest, KeepsTheNewestFiftyStepsAndAPushClearsRedo) {
  // Round i moves a1 from i - 1 to i, and 51 rounds make one step more than is kept.
  for (int i = 1; i <= 51; ++i) {
    history.pushUndoSnapshot();
    moveNode("a1", i);
  }
  ASSERT_EQ(history.undoStack().size(), 50u);
  EXPECT_EQ(history.state(), (CanvasUndoSteps{50, 0}));

  while (undo()) {
  }
  EXPECT_EQ(nodes.at("a1").x(), 1);  // the step from 0 to 1 was dropped
  EXPECT_EQ(history.state(), (CanvasUndoSteps{0, 50}));
  while (redo()) {
  }
  EXPECT_EQ(nodes.at("a1").x(), 51);
  EXPECT_EQ(history.state(), (CanvasUndoSteps{50, 0}));

  ASSERT_TRUE(undo());
  history.pushUndoSnapshot();
  EXPECT_THAT(history.redoStack(), IsEmpty());
  EXPECT_FALSE(history.canRedo("A"));
}

TEST_F(CanvasUndoHistoryTest, NestedTransactionsMakeOneStepThatDropsWhenNothingChanged) {
  history.beginEdit("gesture:a1");
  moveNode("a1", 10);
  history.pushUndoSnapshot();  // silent: the transaction's step takes the change
  history.beginEdit("multi");
  moveNode("a1", 20);
  // The outer transaction is closed before the inner one, and then a name that was never opened.
  // Neither call finishes the step, since multi is still open.
  history.endEdit("gesture:a1");
  history.endEdit("never-opened");
  EXPECT_EQ(history.undoStack().size(), 1u);
  history.endEdit("multi");
  ASSERT_EQ(history.undoStack().size(), 1u);
  EXPECT_THAT(history.openTransactions(), IsEmpty());
  ASSERT_EQ(history.undoStack()[0].changes.size(), 1u);
  // The moves from 0 to 10 and from 10 to 20 fold into one change from 0 to 20.
  EXPECT_EQ(history.undoStack()[0].changes[0].before->x(), 0);
  EXPECT_EQ(history.undoStack()[0].changes[0].after->x(), 20);

  // Dragged away and back, and a transaction with no write at all: no step either time.
  history.beginEdit("gesture:a1");
  moveNode("a1", 50);
  moveNode("a1", 20);
  history.endEdit("gesture:a1");
  history.beginEdit("edit:a1");
  history.endEdit("edit:a1");
  EXPECT_EQ(history.state(), (CanvasUndoSteps{1, 0}));
}

TEST_F(CanvasUndoHistoryTest, StepsOfAnotherBrainstormArePassedOverAndKept) {
  history.pushUndoSnapshot();  // A
  moveNode("a1", 5);
  selected = "B";
  EXPECT_FALSE(history.canUndo("B"));
  EXPECT_FALSE(undo());
  history.pushUndoSnapshot();  // B
  moveNode("b1", 7);
  selected = "A";
  history.pushUndoSnapshot();  // A again, newest
  moveNode("a1", 9);

  selected = "B";
  // The stack now holds A (0 to 5), B (0 to 7) and A (5 to 9). With B shown the middle step is
  // taken and the two around it stay.
  ASSERT_TRUE(undo());
  EXPECT_EQ(nodes.at("b1").x(), 0);
  EXPECT_EQ(nodes.at("a1").x(), 9);
  ASSERT_EQ(history.undoStack().size(), 2u);

  selected = "A";
  EXPECT_FALSE(redo());  // the redo step is B's
  EXPECT_TRUE(history.canUndo("A"));
  EXPECT_TRUE(history.canRedo("B"));
  selected.reset();
  EXPECT_FALSE(undo());  // no brainstorm shown
  EXPECT_EQ(history.state(), (CanvasUndoSteps{2, 1}));
}

TEST_F(CanvasUndoHistoryTest, AViewerRecordsNoStepAndKeepsRedo) {
  history.pushUndoSnapshot();
  moveNode("a1", 5);
  ASSERT_TRUE(undo());

  mayEdit = false;
  history.pushUndoSnapshot();
  history.beginEdit("gesture:a1");
  history.endEdit("gesture:a1");
  // The undone step can still be redone, although an editor's push would have cleared it.
  EXPECT_EQ(history.state(), (CanvasUndoSteps{0, 1}));
  EXPECT_FALSE(journal->recording());
}

}  // namespace
}  // namespace velmora
