/*
 * Drives the node holder on a real profile and checks its operations on two sides, the box and the
 * list that readers see. The fixture stores nodes straight in the box, reloads the holder, and
 * replaces the edit right with a switch that a test can turn off midway. The undo tests must
 * select a brainstorm first, because steps belong to the selected one, and must push a snapshot or
 * open a transaction before the change it is to cover. A test that closes the storage opens one
 * again before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/store/cask_error.h"
#include "tests/canvas/test_node.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/fakes/scoped_usage_reporter.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::idsOf;
using testing::testNodeAt;

// The edit right as the test sets it, in place of the one that follows the space role.
inline const StateProvider<bool> testEditRight{[](Ref&) { return true; }};

MindMapNode childOf(std::string id, std::string parentId, std::string mindmapId) {
  MindMapNode node = testNodeAt(std::move(id), std::move(mindmapId));
  return node.copyWith({.parentId = std::move(parentId)});
}

// The node holder on a real profile.
class NodeOperationsTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Watching the switch, rather than reading it once, lets a later set take effect, so one test
    // can act first as an editor and then as a viewer.
    container.override(canEditProvider, [](Ref& ref) { return ref.watch(testEditRight); });
  }

  // Stores the nodes and loads the holder from the box.
  MindMapNodesNotifier& holderWith(const std::vector<MindMapNode>& stored) {
    // A put goes past the holder. The reload below makes the list match the box even if the holder
    // was already loaded.
    for (const MindMapNode& node : stored) nodesBox().put(node);
    MindMapNodesNotifier& holder = container.notifier(nodesProvider);
    holder.reloadNodes();
    return holder;
  }
  void becomeViewer() { container.notifier(testEditRight).set(false); }
  void select(std::optional<std::string> brainstormId) {
    container.notifier(selectedBrainstormIdProvider).set(std::move(brainstormId));
  }
  CanvasUndoHistory& history() { return container.notifier(canvasUndoProvider); }
  const std::vector<MindMapNode>& nodes() { return container.read(nodesProvider); }
  std::vector<std::string> storedIds() { return idsOf(nodesBox().values()); }
  std::optional<MindMapNode> stored(const std::string& id) { return nodesBox().get(id); }
  std::int64_t nodeCreationsToday() const { return usage.count("action.node_create"); }

  StateContainer container;
  // Declared after the container it is given, so it is built after it and destroyed before it.
  testing::ScopedUsageReporter usage{container};
};

TEST_F(NodeOperationsTest, AddNodeStoresANewNodeWithItsDefaultsAndCountsItFirst) {
  MindMapNodesNotifier& holder = holderWith({});
  // The later checks count from here, so creations counted earlier do not matter.
  const std::int64_t countedBefore = nodeCreationsToday();
  becomeViewer();  // the creating commands check the right, not addNode
  const MindMapNode plain = holder.addNode(3, "Idea", "A", 10, 20);

  EXPECT_EQ(plain.id().size(), 36u);
  EXPECT_THAT(idsOf(nodes()), ElementsAre(plain.id()));
  ASSERT_TRUE(stored(plain.id()));
  // Compares the returned node with the stored one over the whole record, so the field checks that
  // follow hold for both.
  EXPECT_EQ(nodeToJson(*stored(plain.id())), nodeToJson(plain));
  const MindMapNode::Fields& f = plain.fields();
  EXPECT_EQ(f.label, "Idea");
  EXPECT_EQ(f.colorIndex, 3);
  EXPECT_EQ(f.mindmapId, "A");
  EXPECT_EQ(f.x, 10);
  EXPECT_EQ(f.y, 20);
  EXPECT_EQ(f.shape, "rounded");
  EXPECT_EQ(f.size, "medium");
  EXPECT_EQ(f.width, 140);
  EXPECT_EQ(f.height, 60);
  EXPECT_THAT(f.connectedTo, IsEmpty());
  // One check for four optionals: if one of them held a value, the condition would be true.
  EXPECT_FALSE(f.parentId || f.imagePath || f.description || f.penPoints);
  EXPECT_EQ(f.strokeWidth, 2);
  EXPECT_EQ(f.cornerRadius, 12);
  EXPECT_EQ(f.fontSize, 12);
  EXPECT_EQ(f.opacity, 0.15);
  EXPECT_EQ(f.strokeColorIndex, -1);
  EXPECT_EQ(f.fillColorIndex, -1);
  EXPECT_EQ(f.rotation, 0);
  EXPECT_THAT(f.connections, IsEmpty());

  // The options replace the defaults checked above, for instance width 30 instead of 140 and
  // stroke width 5 instead of 2. The image path is kept as given, although bild:x has no hash.
  const MindMapNode pen = holder.addNode(-1, "", "A", 0, 0,
                                         {.shape = "pen",
                                          .size = "kurve",
                                          .width = 30,
                                          .height = 40,
                                          .connectedTo = {plain.id()},
                                          .parentId = plain.id(),
                                          .imagePath = "bild:x",
                                          .description = "d",
                                          .penPoints = "0,0 1,1",
                                          .strokeWidth = 5});
  EXPECT_EQ(nodeToJson(*stored(pen.id())), nodeToJson(pen));
  EXPECT_EQ(pen.shape(), "pen");
  EXPECT_EQ(pen.size(), "kurve");
  EXPECT_EQ(pen.width(), 30);
  EXPECT_EQ(pen.height(), 40);
  EXPECT_THAT(pen.connectedTo(), ElementsAre(plain.id()));
  EXPECT_EQ(pen.parentId(), plain.id());
  EXPECT_EQ(pen.imagePath(), "bild:x");
  EXPECT_EQ(pen.description(), "d");
  EXPECT_EQ(pen.penPoints(), "0,0 1,1");
  EXPECT_EQ(pen.strokeWidth(), 5);
  EXPECT_EQ(nodeCreationsToday(), countedBefore + 2);

  closeProfileStorage();
  // The failed write still raises the count, from 2 to 3 above the start, which shows that
  // counting comes before storing.
  EXPECT_THROW(holder.addNode(0, "", "A", 0, 0), store::CaskError);
  EXPECT_EQ(nodeCreationsToday(), countedBefore + 3);
  openProfileStorage(kProfile);
}

TEST_F(NodeOperationsTest, UpdateNodeReplacesTheNodeAndStoresOneThatTheListLacked) {
  MindMapNodesNotifier& holder = holderWith({testNodeAt("n1", "A"), testNodeAt("n2", "A")});
  holder.updateNode(testNodeAt("n2", "A").copyWith({.label = "changed"}));
  EXPECT_THAT(idsOf(nodes()), ElementsAre("n1", "n2"));
  EXPECT_EQ(nodes()[1].label(), "changed");
  EXPECT_EQ(stored("n2")->label(), "changed");

  // An id that the list lacks is created rather than ignored, and lands by key order: n0 comes
  // before n1.
  holder.updateNode(testNodeAt("n0", "A"));
  EXPECT_THAT(idsOf(nodes()), ElementsAre("n0", "n1", "n2"));

  becomeViewer();
  // For a viewer neither the change of n1 nor the creation of n9 goes through, and neither call
  // throws.
  holder.updateNode(testNodeAt("n1", "A").copyWith({.label = "refused"}));
  holder.updateNode(testNodeAt("n9", "A"));
  EXPECT_EQ(stored("n1")->label(), "");
  EXPECT_EQ(nodes()[1].label(), "");
  EXPECT_THAT(storedIds(), ElementsAre("n0", "n1", "n2"));
}

TEST_F(NodeOperationsTest, DeleteNodeTakesItsSubtreeAndEveryEntryNamingItOrItsSubtree) {
  // The node other names the deleted ones both as bare ids and as text that begins with an id and
  // a colon. Entries for root, child and grandchild must go in either form, while those for x and
  // y stay although no such nodes are stored.
  MindMapNodesNotifier& holder =
      holderWith({testNodeAt("root", "A"), childOf("child", "root", "A"), childOf("grandchild", "child", "A"),
                  testNodeAt("other", "A").copyWith(
                      {.connectedTo = std::vector<std::string>{"x", "root", "y", "grandchild"},
                       .connections = std::vector<std::string>{"root", "x:right:left", "child:top:bottom:3",
                                                               "root:right:left"}}),
                  testNodeAt("elsewhere", "B")});

  becomeViewer();
  holder.deleteNode("root");
  // The viewer's call removed nothing: all five nodes are still there.
  EXPECT_EQ(storedIds().size(), 5u);

  container.notifier(testEditRight).set(true);
  holder.deleteNode("root");
  EXPECT_THAT(storedIds(), ElementsAre("elsewhere", "other"));
  EXPECT_THAT(idsOf(nodes()), ElementsAre("elsewhere", "other"));
  EXPECT_THAT(stored("other")->connectedTo(), ElementsAre("x", "y"));
  EXPECT_THAT(stored("other")->connections(), ElementsAre("x:right:left"));
}

// Paste, duplicate, delete of a selection, tidy and the spread store many nodes at once: each
// batch is one reload, ends as the single operations one after another would, and is one undo step.
TEST_F(NodeOperationsTest, BatchesStoreTheirNodesWithOneReloadAndUndoAsOneStep) {
  MindMapNodesNotifier& holder = holderWith(
      {testNodeAt("root", "A"), childOf("child", "root", "A"), testNodeAt("lone", "A", 5, 5),
       testNodeAt("other", "A").copyWith({.connectedTo = std::vector<std::string>{"child", "keep"},
                                          .connections = std::vector<std::string>{"lone:right:left", "keep"}}),
       testNodeAt("keep", "A")});
  select("A");
  // All nodes of this test belong to A, so the whole box is compared. That would also show a stray
  // node left behind by an undo.
  const auto textOfA = [] {
    std::string text;
    for (const MindMapNode& node : nodesBox().values()) text += nodeToJson(node).dump() + "|";
    return text;
  };
  // Counts notices, not writes: one reload tells the listeners once, however many nodes the batch
  // stored.
  int reloads = 0;
  Subscription onNodes = container.listen(nodesProvider, [&](const auto&) { ++reloads; });
  const struct {
    const char* what;
    std::function<void()> batch;
    std::function<void()> check;
  } cases[] = {
      {"delete: a child before its parent, and a lone node",
       [&] { holder.deleteNodes({"child", "root", "lone", "child"}); },
       [&] {
         // Deleting child takes it away before root is reached, and the list names it a second
         // time at the end. The result must still be that of deleting root and lone once: of five
         // nodes two remain.
         EXPECT_THAT(storedIds(), ElementsAre("keep", "other"));
         EXPECT_THAT(stored("other")->connectedTo(), ElementsAre("keep"));
         EXPECT_THAT(stored("other")->connections(), ElementsAre("keep"));
       }},
      {"move: onto the stored nodes, the last position of an id wins",
       [&] {
         // Puts a label in the list only. The move has to start from the stored node, so this
         // label must be gone afterwards.
         holder.replaceNodesInMemory({testNodeAt("lone", "A", 5, 5).copyWith({.label = "only in memory"})});
         // The preview has already told the listeners, so the count starts again and the check for
         // one reload measures moveNodes alone.
         reloads = 0;
         holder.moveNodes({{"lone", 1, 2}, {"keep", 3, 4}, {"lone", 7, 8}, {"missing", 9, 9}});
       },
       [&] {
         EXPECT_EQ(stored("lone")->x(), 7);
         EXPECT_EQ(stored("lone")->label(), "");
         EXPECT_EQ(stored("keep")->y(), 4);
         // A position for an id that is not stored is passed over, not turned into a new node.
         EXPECT_FALSE(stored("missing"));
       }},
      {"update: changes one node and creates two aiming at each other",
       [&] {
         MindMapNode first = holder.newNode({.label = "copy", .colorIndex = 0, .size = "medium", .parentId = {},
                                             .x = 0, .y = 0, .mindmapId = "A", .shape = "rounded", .imagePath = {},
                                             .width = 140, .height = 60, .connectedTo = {}, .description = {}});
         MindMapNode second = holder.newNode({.label = "copy", .colorIndex = 0, .size = "medium", .parentId = {},
                                              .x = 9, .y = 9, .mindmapId = "A", .shape = "rounded", .imagePath = {},
                                              .width = 140, .height = 60, .connectedTo = {}, .description = {}});
         // The connection can be set only now, because the id of second is known once newNode has
         // returned it. It names a node that is not in the box before the batch.
         first = first.copyWith({.connections = std::vector<std::string>{second.id() + ":right:left"}});
         holder.updateNodes({first, second, stored("keep")->copyWith({.label = "changed"})});
       },
       [&] {
         // The earlier cases were undone, so five nodes were stored before this batch: 5 + 2 = 7.
         EXPECT_EQ(storedIds().size(), 7u);
         EXPECT_EQ(stored("keep")->label(), "changed");
         // The two new nodes count as two creations; the changed keep adds none.
         EXPECT_EQ(nodeCreationsToday(), 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = textOfA();
    reloads = 0;
    // The snapshot has to come before the batch, since its step covers the changes made after it.
    history().pushUndoSnapshot();
    c.batch();
    EXPECT_EQ(reloads, 1);
    c.check();
    // The test asks for no reload itself, so the batch must have left the list equal to the box.
    EXPECT_EQ(idsOf(nodes()), storedIds());
    // Undoing also puts the box back for the next case, so each one starts from the same five
    // nodes.
    ASSERT_TRUE(holder.undoCanvas());
    EXPECT_EQ(textOfA(), before);
  }
}

TEST_F(NodeOperationsTest, DeleteNodesOfBrainstormRemovesOnlyThatBrainstorm) {
  MindMapNodesNotifier& holder =
      holderWith({testNodeAt("a1", "A"), childOf("a2", "a1", "A"), testNodeAt("b1", "B"), testNodeAt("a3", "A")});
  becomeViewer();  // deleting a brainstorm checks the right before it comes here
  // The node a2 qualifies twice, as a node of A and as a child of a1, and the deletion has to cope
  // with that.
  holder.deleteNodesOfBrainstorm("A");
  EXPECT_THAT(storedIds(), ElementsAre("b1"));
  EXPECT_THAT(idsOf(nodes()), ElementsAre("b1"));
}

TEST_F(NodeOperationsTest, MoveNodeWritesThePositionOntoTheStoredNode) {
  MindMapNodesNotifier& holder = holderWith({testNodeAt("n1", "A", 1, 2)});
  std::vector<double> heardX;
  Subscription onNodes = container.listen(nodesProvider, [&](const auto& list) {
    // An empty list has no first node to read, so such a notice is left out.
    if (!list.empty()) heardX.push_back(list[0].x());
  });

  holder.replaceNodesInMemory({testNodeAt("n1", "A", 1, 2).copyWith({.label = "preview"})});
  EXPECT_EQ(nodes()[0].label(), "preview");
  EXPECT_EQ(stored("n1")->label(), "");

  holder.moveNode("n1", 50, 60);
  EXPECT_EQ(stored("n1")->label(), "");  // the in-memory change is not written
  EXPECT_EQ(stored("n1")->x(), 50);
  EXPECT_EQ(stored("n1")->y(), 60);
  EXPECT_EQ(nodes()[0].label(), "");
  // The 1 comes from the preview, the first 50 from the move shown in memory and the second 50
  // from the reload after the write.
  EXPECT_THAT(heardX, ElementsAre(1, 50, 50));  // readers saw the move before the write

  // Only in memory: the move is shown until the reload drops it.
  holder.updateNode(testNodeAt("n2", "A"));
  // Removed without the holder's knowledge: the list still shows n2 while the box no longer has
  // it.
  nodesBox().remove("n2");
  holder.moveNode("n2", 5, 5);
  EXPECT_FALSE(stored("n2"));
  EXPECT_THAT(idsOf(nodes()), ElementsAre("n1"));

  becomeViewer();
  holder.moveNode("n1", 0, 0);
  EXPECT_EQ(stored("n1")->x(), 50);
  EXPECT_EQ(nodes()[0].x(), 50);
}

// The tidy animation and the eraser hand the holder nodes and ids out of its own list, which
// the first step of an update or a move replaces.
TEST_F(NodeOperationsTest, UpdateAndMoveTakeTheirArgumentsFromTheHoldersOwnList) {
  // These ids are too long for a string's inline buffer, so their text lies on the heap and goes
  // away with the node that owns it. A reference to such an argument, used after the list was
  // replaced, would read freed memory.
  const std::string first = "first-node-with-an-id-longer-than-any-short-string";
  const std::string second = "second-node-with-an-id-longer-than-any-short-string";
  MindMapNodesNotifier& holder = holderWith({testNodeAt(first, "A", 1, 1), testNodeAt(second, "A", 2, 2)});
  holder.replaceNodesInMemory(
      {testNodeAt(second, "A", 2, 2).copyWith({.label = "a label that the tidy kept only in memory so far"})});

  // The argument is an element of the very list that the call replaces. Index 1 is second, as the
  // list is in key order, and its label exists only in memory until this call stores it.
  holder.updateNode(holder.state()[1]);
  EXPECT_THAT(storedIds(), ElementsAre(first, second));
  EXPECT_EQ(stored(second)->label(), "a label that the tidy kept only in memory so far");

  // Here only the id comes from the list. It is needed both for showing the move and for writing
  // it, so it has to outlast the first replacement.
  holder.moveNode(holder.state()[0].id(), 30, 40);
  EXPECT_THAT(storedIds(), ElementsAre(first, second));
  EXPECT_EQ(stored(first)->x(), 30);
  EXPECT_EQ(stored(first)->y(), 40);
}

TEST_F(NodeOperationsTest, RestoreSnapshotMakesTheBrainstormEqualToIt) {
  MindMapNodesNotifier& holder = holderWith(
      {testNodeAt("parent", "A"), childOf("child", "parent", "A"), testNodeAt("kept", "A"), testNodeAt("b1", "B")});
  becomeViewer();  // undo and redo check the right before they restore
  // The snapshot lacks parent, moves kept and adds back, so one call must delete, change and
  // create. The node b1 belongs to B and must stay as it is.
  holder.restoreSnapshot("A", {childOf("child", "parent", "A"), testNodeAt("kept", "A", 9, 9), testNodeAt("back", "A")});
  // The child went with its parent and was stored again.
  EXPECT_THAT(storedIds(), ElementsAre("b1", "back", "child", "kept"));
  EXPECT_EQ(stored("kept")->x(), 9);
  EXPECT_THAT(idsOf(nodes()), ElementsAre("b1", "back", "child", "kept"));
}

TEST_F(NodeOperationsTest, UndoThenRedoBringsBackExactlyTheNodesOfEachSide) {
  MindMapNodesNotifier& holder = holderWith({testNodeAt("a1", "A"), testNodeAt("a2", "A"), testNodeAt("b1", "B")});
  select("A");
  const auto textOfA = [] {
    std::string text;
    for (const MindMapNode& node : nodesBox().values()) {
      // Only the nodes of A are compared, since undo works on the selected brainstorm; b1 is
      // checked separately at the end.
      if (node.mindmapId() == "A") text += nodeToJson(node).dump() + "|";
    }
    return text;
  };
  const std::string before = textOfA();

  // The transaction gathers a move, a creation and a deletion into one step, so a single undo has
  // to reverse all three.
  history().beginEdit("multi");
  holder.moveNode("a1", 40, 40);
  const MindMapNode added = holder.addNode(0, "new", "A", 0, 0);
  holder.deleteNode("a2");
  history().endEdit("multi");
  const std::string after = textOfA();
  // The first number counts the steps to undo, the second those to redo: 1, 0 after the edit
  // becomes 0, 1 after the undo.
  ASSERT_EQ(history().state(), (CanvasUndoSteps{1, 0}));

  ASSERT_TRUE(holder.undoCanvas());
  EXPECT_EQ(textOfA(), before);
  EXPECT_EQ(history().state(), (CanvasUndoSteps{0, 1}));
  EXPECT_FALSE(holder.undoCanvas());

  ASSERT_TRUE(holder.redoCanvas());
  EXPECT_EQ(textOfA(), after);
  // Redo brings the node back under the id it was created with, so whatever refers to that id
  // finds it again.
  EXPECT_TRUE(stored(added.id()));
  EXPECT_EQ(history().state(), (CanvasUndoSteps{1, 0}));
  EXPECT_TRUE(stored("b1"));
}

TEST_F(NodeOperationsTest, UndoAndRedoDoNothingForAViewerOrWithoutABrainstorm) {
  MindMapNodesNotifier& holder = holderWith({testNodeAt("a1", "A")});
  select("A");
  history().pushUndoSnapshot();
  holder.moveNode("a1", 7, 7);
  history().pushUndoSnapshot();
  holder.moveNode("a1", 8, 8);
  ASSERT_TRUE(holder.undoCanvas());
  // Two steps and one undo leave one step on each side. With both stacks filled, the refusals
  // below cannot come from having nothing to do.
  ASSERT_EQ(history().state(), (CanvasUndoSteps{1, 1}));

  becomeViewer();
  EXPECT_FALSE(holder.undoCanvas());
  EXPECT_FALSE(holder.redoCanvas());
  container.notifier(testEditRight).set(true);
  select(std::nullopt);
  EXPECT_FALSE(holder.undoCanvas());
  EXPECT_FALSE(holder.redoCanvas());
  EXPECT_EQ(history().state(), (CanvasUndoSteps{1, 1}));
  // The undo above took the node from 8 back to 7, and the four refused calls wrote nothing after
  // that.
  EXPECT_EQ(stored("a1")->x(), 7);
}

TEST_F(NodeOperationsTest, UndoAfterSwitchingBrainstormsLeavesTheShownOneAlone) {
  MindMapNodesNotifier& holder = holderWith({testNodeAt("a1", "A"), testNodeAt("b1", "B"), testNodeAt("b2", "B")});
  select("A");
  history().pushUndoSnapshot();
  holder.moveNode("a1", 30, 30);

  select("B");
  // The only step belongs to A while B is shown. It is neither applied nor used up, as the stack
  // size below confirms.
  EXPECT_FALSE(holder.undoCanvas());
  EXPECT_THAT(storedIds(), ElementsAre("a1", "b1", "b2"));
  EXPECT_EQ(history().undoStack().size(), 1u);

  select("A");
  ASSERT_TRUE(holder.undoCanvas());
  // Back from 30 to the 0 at which the node was first stored.
  EXPECT_EQ(stored("a1")->x(), 0);
  EXPECT_THAT(storedIds(), ElementsAre("a1", "b1", "b2"));
}

TEST_F(NodeOperationsTest, OpeningAProfileStartsAnEmptyHistory) {
  holderWith({testNodeAt("a1", "A")});
  select("A");
  history().pushUndoSnapshot();
  ASSERT_EQ(history().undoStack().size(), 1u);

  closeProfileStorage();
  openProfileStorage(kOtherProfile);
  // Raising the generation comes after the other profile is opened, so that whatever is rebuilt
  // because of it reads the new storage and not the old.
  container.notifier(storageGenerationProvider).update([](int generation) { return generation + 1; });
  EXPECT_THAT(history().undoStack(), IsEmpty());
  // The other profile has no nodes, so a1 must not show through from the first one.
  EXPECT_THAT(nodes(), IsEmpty());
}

}  // namespace
}  // namespace velmora
