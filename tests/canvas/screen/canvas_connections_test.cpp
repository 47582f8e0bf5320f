/*
 * Exercises the dragging of connections between mind map nodes, and the recolouring and deleting
 * of existing ones, against a real canvas state and provider container. A test stores its nodes,
 * builds the canvas, then plays a press, moves and a release or drop through the connections
 * object. The results are read back from the stored nodes, the undo stack, the link drag state and
 * the drafts sent to other members. Connections are strings kept on the source node, so most
 * expectations compare those lists entry by entry and in order.
 */
#include "app/canvas/screen/canvas_connections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// Node "a" at (0, 0) of 140 × 60 in brainstorm "b", shown at zoom 1: its right anchor is (150, 30).
class CanvasConnectionsTest : public testing::CanvasProfileTest {
 protected:
  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
  }
  void makeCanvas() {
    state = std::make_unique<BrainstormCanvasState>(container, CanvasViewHooks{});
    connections = std::make_unique<CanvasConnections>(container, *state);
  }
  // The press handler is given no position, so the pointer has to be moved and pressed at the
  // point first. Drag distances in the tests are counted from that point.
  void pressAnchor(const std::string& id, ConnectionSide side, QPointF at) {
    state->pointer().moveTo(at);
    state->pointer().pressAt(at);
    connections->onAnchorPressed(id, side);
  }
  // The node must be in storage, because the result is dereferenced without a check.
  std::vector<std::string> connectionsOf(const std::string& id) { return storedNode(id)->connections(); }
  std::size_t undoSteps() { return container.notifier(canvasUndoProvider).undoStack().size(); }
  // A drag counts as cleared only when source, side, point, snap target and the active flag are
  // all reset, so a single leftover fails the test.
  bool dragCleared() const {
    return !state->linkDrag().sourceId() && !state->linkDrag().sourceSide() && !state->linkDrag().point() && !state->linkDrag().snapTarget() &&
           !state->linkDrag().active();
  }

  // Declared before the connections, which work on this same object, so that it is destroyed after
  // them.
  std::unique_ptr<BrainstormCanvasState> state;
  std::unique_ptr<CanvasConnections> connections;
};

TEST_F(CanvasConnectionsTest, AReleaseFortyPixelsAwayOnEmptyCanvasCreatesAConnectedNodeInTheSourcesStyle) {
  // Each style field gets a different value, so a copy that swapped two of them would fail below.
  nodesBox().put(putNode("a", "b", 0, 0).copyWith({.colorIndex = 7, .shape = "circle", .cornerRadius = 4,
                                                   .strokeColorIndex = 2, .strokeWidth = 5, .fontSize = 20,
                                                   .opacity = 0.5, .fillColorIndex = 3}));
  makeCanvas();
  pressAnchor("a", ConnectionSide::right, {150, 30});
  connections->updateConnectionDrag({190, 30});
  connections->releaseConnectionDrag({190, 30});

  const std::vector<MindMapNode>& nodes = container.read(nodesProvider);
  ASSERT_EQ(nodes.size(), 2u);
  // The new node's id is not known in advance and storage order is not assumed, so it is picked as
  // the one that isn't "a".
  const MindMapNode& made = nodes[0].id() == "a" ? nodes[1] : nodes[0];
  // Centred on the release point, facing the source with its left side.
  EXPECT_EQ(made.x(), 120);
  // With a size of 140 × 60 and a release at (190, 30), the corner is 190 - 70 = 120 and 30 - 30 =
  // 0.
  EXPECT_EQ(made.y(), 0);
  // An entry reads target id, source side, target side; a fourth part, when present, is the
  // colour.
  EXPECT_THAT(connectionsOf("a"), ElementsAre(made.id() + ":right:left"));
  EXPECT_EQ(made.label(), "");
  EXPECT_EQ(made.mindmapId(), "b");
  EXPECT_EQ(made.shape(), "circle");
  EXPECT_EQ(made.colorIndex(), 7);
  EXPECT_EQ(made.cornerRadius(), 4);
  EXPECT_EQ(made.strokeColorIndex(), 2);
  EXPECT_EQ(made.strokeWidth(), 5);
  EXPECT_EQ(made.fontSize(), 20);
  EXPECT_EQ(made.opacity(), 0.5);
  EXPECT_EQ(made.fillColorIndex(), 3);
  EXPECT_EQ(made.width(), 140);
  EXPECT_EQ(state->selection().ids(), std::set<std::string>{made.id()});
  EXPECT_EQ(state->selection().editRequest(), made.id());
  // Creating the node and connecting it make a single step, so one undo covers both.
  EXPECT_EQ(undoSteps(), 1u);
  EXPECT_TRUE(dragCleared());
}

TEST_F(CanvasConnectionsTest, AShorterReleaseOrAViewersReleaseMakesNothing) {
  putNode("a", "b", 0, 0);
  makeCanvas();
  pressAnchor("a", ConnectionSide::right, {150, 30});
  // 189 - 150 = 39, one short of the forty that create a node.
  connections->updateConnectionDrag({189, 30});
  connections->releaseConnectionDrag({189, 30});
  EXPECT_EQ(container.read(nodesProvider).size(), 1u);
  EXPECT_EQ(undoSteps(), 0u);
  EXPECT_TRUE(dragCleared());

  becomeViewer();
  pressAnchor("a", ConnectionSide::right, {150, 30});
  // This release is 150 away, far enough for an editor to get a node, so only the viewer role can
  // be what prevents it.
  connections->releaseConnectionDrag({300, 30});
  EXPECT_EQ(container.read(nodesProvider).size(), 1u);
  EXPECT_TRUE(connectionsOf("a").empty());
  EXPECT_TRUE(dragCleared());
}

// The key is the target with both sides, without the colour: "t:right:left" matches the stored
// "t:right:left:3", while "t:right:top" is new. A drop on the source node itself is also refused.
TEST_F(CanvasConnectionsTest, ADropOnAnAnchorAddsAConnectionOnlyWhenItsKeyIsNew) {
  nodesBox().put(putNode("a", "b", 0, 0).copyWith({.connections = std::vector<std::string>{"t:right:left:3"}}));
  putNode("t", "b", 400, 0);
  makeCanvas();
  struct Case {
    const char* name;
    std::string target;
    ConnectionSide side;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"same sides, other colour", "t", ConnectionSide::left, {"t:right:left:3"}},
      {"itself", "a", ConnectionSide::left, {"t:right:left:3"}},
      {"another side", "t", ConnectionSide::top, {"t:right:left:3", "t:right:top"}},
  };
  std::size_t steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pressAnchor("a", ConnectionSide::right, {150, 30});
    connections->finishConnectionDrag(c.target, c.side);
    EXPECT_EQ(connectionsOf("a"), c.after);
    EXPECT_EQ(undoSteps(), ++steps);  // one step per drag, also when nothing was added
    EXPECT_TRUE(dragCleared());
  }
  // A press on the source's own anchor is no drop.
  pressAnchor("a", ConnectionSide::right, {150, 30});
  // The drag has to survive this call, since the source is still set afterwards.
  connections->onAnchorDrop("a", ConnectionSide::bottom);
  EXPECT_EQ(state->linkDrag().sourceId(), "a");
}

TEST_F(CanvasConnectionsTest, TheDragShowsAfterSixPixelsAndSnapsToTheAnchorUnderThePointer) {
  putNode("a", "b", 0, 0);
  putNode("t", "b", 400, 0);
  makeCanvas();
  pressAnchor("a", ConnectionSide::right, {150, 30});
  // 155.9 - 150 = 5.9 stays below the threshold, and 156 reaches it exactly.
  connections->updateConnectionDrag({155.9, 30});
  EXPECT_FALSE(state->linkDrag().active());
  connections->updateConnectionDrag({156, 30});
  EXPECT_TRUE(state->linkDrag().active());
  EXPECT_EQ(state->linkDrag().point(), QPointF(156, 30));

  // The left anchor of "t" is (400, 30); the source's own anchors never count.
  connections->updateConnectionDrag({410, 40});
  EXPECT_THAT(state->linkDrag().snapTarget(), Optional(NodeAnchor{"t", ConnectionSide::left}));
  connections->updateConnectionDrag({150, 30});
  EXPECT_EQ(state->linkDrag().snapTarget(), std::nullopt);
  // Moving back to the source empties the snap target, yet the candidate still names the anchor of
  // "t".
  EXPECT_THAT(state->linkDrag().targetCandidate(), Optional(NodeAnchor{"t", ConnectionSide::left}));
  // The release is about 251 from the press, well past forty, but near an anchor it connects to
  // "t" instead of to a new node.
  connections->releaseConnectionDrag({401, 31});
  EXPECT_THAT(connectionsOf("a"), ElementsAre("t:right:left"));
}

// Six refreshes yield four drafts, because a refresh that finds nothing changed sends nothing.
TEST_F(CanvasConnectionsTest, MembersHearOfTheDragWhenItsRoundedPositionOrTargetChanges) {
  putNode("a", "b", 0, 0);
  putNode("t", "b", 400, 0);
  joinTeamSpace();
  makeCanvas();
  pressAnchor("a", ConnectionSide::right, {150, 30});
  connections->refreshLinkDraft();  // not moved yet: nothing is live
  connections->updateConnectionDrag({200, 30.2});
  connections->refreshLinkDraft();
  // (200, 30.2) and (200.3, 30.4) both round to (200, 30), so no second draft goes out.
  connections->updateConnectionDrag({200.3, 30.4});  // the same whole canvas units
  connections->refreshLinkDraft();
  connections->updateConnectionDrag({400, 30});
  connections->refreshLinkDraft();
  connections->clearConnectionDrag();
  connections->refreshLinkDraft();
  connections->refreshLinkDraft();

  ASSERT_EQ(connection.linkDrafts.size(), 4u);
  EXPECT_EQ(connection.linkDrafts[0], std::nullopt);
  // Rounding only decides whether to send; the draft itself carries the exact 30.2.
  EXPECT_EQ(connection.linkDrafts[1], (LinkDraft{.fromId = "a", .side = "right", .x = 200, .y = 30.2}));
  EXPECT_EQ(connection.linkDrafts[2],
            (LinkDraft{.fromId = "a", .side = "right", .x = 400, .y = 30, .targetId = "t", .targetSide = "left"}));
  EXPECT_EQ(connection.linkDrafts[3], std::nullopt);
}

TEST_F(CanvasConnectionsTest, DeleteAndColourChangeEveryEntryOfTheSelectedConnectionAndLeaveMalformedOnes) {
  // "t:right:left" appears twice, once with a colour, and both must change together. "t:right"
  // lacks a side and "t:middle:left" names an unknown one, so they must stay untouched and in
  // place.
  nodesBox().put(putNode("a", "b", 0, 0).copyWith({.connections = std::vector<std::string>{
                                                       "t:right:left:3", "t:right", "t:right:top", "t:right:left",
                                                       "t:middle:left"}}));
  putNode("t", "b", 400, 0);
  makeCanvas();
  state->connectionSelection().select(ConnectionRoute{"a", ConnectionSide::right, "t", ConnectionSide::left});

  connections->setConnectionColor(5);
  EXPECT_THAT(connectionsOf("a"),
              ElementsAre("t:right:left:5", "t:right", "t:right:top", "t:right:left:5", "t:middle:left"));
  // A colour of -1 drops the fourth part instead of writing it.
  connections->setConnectionColor(-1);
  EXPECT_THAT(connectionsOf("a"), ElementsAre("t:right:left", "t:right", "t:right:top", "t:right:left", "t:middle:left"));
  connections->deleteSelectedConnection();
  EXPECT_THAT(connectionsOf("a"), ElementsAre("t:right", "t:right:top", "t:middle:left"));
  EXPECT_EQ(state->connectionSelection().selected(), std::nullopt);
  // Two colour changes and one deletion give three steps, however many entries each one touched.
  EXPECT_EQ(undoSteps(), 3u);

  // Without a selected connection, or with its source gone, nothing changes.
  connections->setConnectionColor(2);
  connections->deleteSelectedConnection();
  state->connectionSelection().select(ConnectionRoute{"gone", ConnectionSide::right, "t", ConnectionSide::left});
  connections->setConnectionColor(2);
  connections->deleteSelectedConnection();
  EXPECT_EQ(state->connectionSelection().selected(), std::nullopt) << "a connection whose source is gone only deselects";
  // Node "a" exists here but has no entry leaving from its bottom side.
  state->connectionSelection().select(ConnectionRoute{"a", ConnectionSide::bottom, "t", ConnectionSide::left});
  connections->deleteSelectedConnection();
  EXPECT_EQ(state->connectionSelection().selected(), std::nullopt) << "so does one whose entries are gone";
  EXPECT_EQ(undoSteps(), 3u);
  EXPECT_THAT(connectionsOf("a"), ElementsAre("t:right", "t:right:top", "t:middle:left"));
}

}  // namespace
}  // namespace velmora
