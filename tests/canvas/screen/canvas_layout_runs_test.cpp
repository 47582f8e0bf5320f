// The animated layout tools on a real profile, ticked by hand: what is stored when, the busy
// flag, and the one undo step of each run.
#include "app/canvas/screen/canvas_layout_runs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/canvas/screen/stepped_layout_timer.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// A node's position is its top left corner; the expected values below depend on that.
QPointF at(const MindMapNode& node) { return {node.x(), node.y()}; }

// Drives the layout tools through a BrainstormCanvasState without any page. The layout timer is
// replaced by one that moves only when a test calls step() or runToEnd(), so a test can look at
// the nodes between two frames.
class CanvasLayoutRunsTest : public testing::CanvasProfileTest {
 protected:
  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
    // The hook collects the messages that a page would show, so tests can check which refusals
    // speak and which stay silent.
    state = std::make_unique<BrainstormCanvasState>(
        container, CanvasViewHooks{.showPlainMessage = [this](const std::string& text) { messages.push_back(text); }});
    auto stepped = std::make_unique<testing::SteppedLayoutTimer>();
    // Keeps a borrowed pointer before ownership moves to the layout run. It is valid only as long
    // as the state lives.
    timer = stepped.get();
    state->layoutRun().setTimer(std::move(stepped));
  }
  void TearDown() override {
    // The state works on the container, so it has to go before the base class takes the profile
    // down.
    state.reset();
    CanvasProfileTest::TearDown();
  }

  // Writes the node straight to the box. A connection reads target:side here:side there, with an
  // optional fourth part. The fixed size of 140 × 60 is what the expected positions in the tests
  // are computed from.
  static void putLinked(const std::string& id, double x, double y, std::vector<std::string> connections,
                        const std::string& brainstormId = "b") {
    nodesBox().put(testing::testNodeAt(id, brainstormId, x, y)
                       .copyWith({.width = 140, .height = 60, .connections = std::move(connections)}));
  }
  // Returns copies from the in-memory list, not from the box. Despite its name it serves whichever
  // brainstorm id is passed.
  std::vector<MindMapNode> nodesOfB(const std::string& brainstormId = "b") {
    std::vector<MindMapNode> nodes;
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.mindmapId() == brainstormId) nodes.push_back(node);
    }
    return nodes;
  }
  QPointF inMemory(const std::string& id) {
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.id() == id) return at(node);
    }
    // Comparisons with NaN fail, so a node missing from the list fails the position checks instead
    // of passing for one at the origin.
    return {NAN, NAN};
  }
  // Reads the box, where inMemory() reads the list. The difference between the two shows whether a
  // frame was already stored. The id must exist, as the result is dereferenced unchecked.
  QPointF stored(const std::string& id) { return at(*storedNode(id)); }
  CanvasUndoHistory& history() { return container.notifier(canvasUndoProvider); }

  std::unique_ptr<BrainstormCanvasState> state;
  testing::SteppedLayoutTimer* timer = nullptr;
  std::vector<std::string> messages;
};

TEST_F(CanvasLayoutRunsTest, TidyGlidesInMemoryStoresAtTheLastTickAndIsOneUndoStep) {
  putLinked("p", 0, 0, {"c1:bottom:top", "c2:bottom:top"});
  putLinked("c1", -50, 100, {});
  putLinked("c2", 120, 90, {});
  state->selection().select({"p"});

  tidySelection(container, *state, nodesOfB());
  EXPECT_TRUE(state->layoutRun().running());
  EXPECT_EQ(timer->interval, kLayoutTickMs);
  // Stops one tick short of the end, so the glide is nearly done but nothing has been stored yet.
  for (int tick = 1; tick < kTidyTicks; ++tick) ASSERT_TRUE(timer->step());
  // Halfway and beyond the frames are in memory only.
  EXPECT_GT(inMemory("c1").y(), 100);
  // Strictly between the start at 100 and the target at 120, which shows a glide rather than a
  // jump.
  EXPECT_LT(inMemory("c1").y(), 120);
  EXPECT_EQ(stored("c1"), QPointF(-50, 100));
  EXPECT_TRUE(state->layoutRun().running());

  ASSERT_TRUE(timer->step());  // the 14th frame: the targets, stored
  // One row centred under the parent, 60 apart, its top 60 below the parent's bottom, on the grid.
  EXPECT_EQ(stored("c1"), QPointF(-100, 120));
  // Two children of 140 with a gap of 60 make a row of 340. The parent's centre is at x = 70, so
  // the row starts at 70 - 170 = -100 and the second child at -100 + 200 = 100. The top is the
  // parent's height of 60 plus 60, which is 120.
  EXPECT_EQ(stored("c2"), QPointF(100, 120));
  EXPECT_EQ(stored("p"), QPointF(0, 0));
  EXPECT_TRUE(state->layoutRun().running()) << "the overlap pass runs on";
  EXPECT_THAT(history().openTransactions(), ElementsAre("spread", "tidy")) << "the overlap pass stores inside the tidy step";

  timer->runToEnd();
  EXPECT_FALSE(state->layoutRun().running());
  EXPECT_TRUE(history().openTransactions().empty());
  // The glide and the overlap pass have merged into a single step, so one undo brings back the
  // positions from before both.
  ASSERT_EQ(history().undoStack().size(), 1u);

  // Tidying what is tidy already moves nothing and records nothing.
  tidySelection(container, *state, nodesOfB());
  // Needed for the repeated run as well, since its transactions have to close before the undo
  // stack is counted.
  timer->runToEnd();
  EXPECT_EQ(history().undoStack().size(), 1u);
  EXPECT_EQ(stored("c1"), QPointF(-100, 120));

  ASSERT_TRUE(container.notifier(nodesProvider).undoCanvas());
  EXPECT_EQ(stored("c1"), QPointF(-50, 100));
  EXPECT_EQ(stored("c2"), QPointF(120, 90));
}

TEST_F(CanvasLayoutRunsTest, TheOverlapPassPushesCollidingChildrenButNotTheTopOfTheTree) {
  // Both grandchildren rows come out centred under their parents, so g2 and g3 land on (0, 240).
  putLinked("p", 0, 0, {"k1:bottom:top", "k2:bottom:top"});
  putLinked("k1", -100, 100, {"g1:bottom:top", "g2:bottom:top"});
  putLinked("k2", 100, 100, {"g3:bottom:top", "g4:bottom:top"});
  putLinked("g1", -150, 220, {});
  putLinked("g2", -50, 220, {});
  putLinked("g3", 50, 220, {});
  putLinked("g4", 150, 220, {});
  for (const MindMapNode& node : nodesOfB()) state->selection().add(node.id());

  tidySelection(container, *state, nodesOfB());
  for (int tick = 0; tick < kTidyTicks; ++tick) ASSERT_TRUE(timer->step());
  // Tidying puts k1 and k2 at x = -100 and 100. Their centres are -30 and 170, so the rows of
  // grandchildren start at -200 and at 0: g2 lands at -200 + 200 = 0 and g3, first in its row, at
  // 0 as well. The tidy phase stores this collision and leaves it to the overlap pass.
  EXPECT_EQ(stored("g2"), QPointF(0, 240));
  EXPECT_EQ(stored("g3"), QPointF(0, 240));

  timer->runToEnd();
  EXPECT_EQ(stored("p"), QPointF(0, 0));
  // 60 is the height of a node, so at this distance the two no longer overlap vertically.
  EXPECT_GE(std::abs(stored("g2").y() - stored("g3").y()), 60) << "pushed apart";
  EXPECT_EQ(stored("g1"), QPointF(-200, 240)) << "overlaps nothing";
  ASSERT_EQ(history().undoStack().size(), 1u);
  ASSERT_TRUE(container.notifier(nodesProvider).undoCanvas());
  EXPECT_EQ(stored("g2"), QPointF(-50, 220));
  EXPECT_EQ(stored("k1"), QPointF(-100, 100));
}

TEST_F(CanvasLayoutRunsTest, TidyThatCannotRunLeavesNoTrace) {
  putLinked("a", 0, 0, {});
  putLinked("b1", 300, 0, {});

  tidySelection(container, *state, nodesOfB());
  EXPECT_THAT(messages, ElementsAre("Tidy up: select nodes first – one node tidies up its whole branch"));

  state->selection().select({"a"});  // a branch of one: fewer than two members
  tidySelection(container, *state, nodesOfB());
  // Two known members would be enough to tidy, so here it is the running flag alone that has to
  // stop the call. The unknown id stands for a selection left over from another brainstorm.
  state->selection().select({"a", "b1", "elsewhere"});
  state->layoutRun().setRunning(true);
  tidySelection(container, *state, nodesOfB());

  // Just the empty selection is explained to the user; the other two refusals add no message.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(timer->starts, 0);
  EXPECT_TRUE(history().undoStack().empty());
  EXPECT_TRUE(history().openTransactions().empty());
}

TEST_F(CanvasLayoutRunsTest, SpreadStoresEveryThirdIterationAndEveryNodeAtTheEnd) {
  putLinked("a", 0, 0, {});
  // Exactly on top of the first node, so there is no direction between the two and the spread has
  // to choose one itself.
  putLinked("b2", 0, 0, {});
  int done = 0;
  spreadNodes(container, *state, nodesOfB(), std::nullopt, {}, [&] { ++done; });
  EXPECT_TRUE(state->layoutRun().running());

  ASSERT_TRUE(timer->step());  // iteration 0 stores: the first of the list goes down
  const QPointF first = stored("a");
  EXPECT_GT(first.y(), 0);
  EXPECT_LT(stored("b2").y(), 0);
  timer->step();
  timer->step();
  EXPECT_EQ(stored("a"), first) << "iterations 1 and 2 stay in the spread";
  timer->step();  // iteration 3 stores again
  EXPECT_GT(stored("a").y(), first.y());

  EXPECT_EQ(done, 0);
  timer->runToEnd();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(state->layoutRun().running());
  // The height of 60 plus the margin of 24 gives 84; one unit is allowed for a remainder that the
  // iterations leave.
  EXPECT_GT(stored("a").y() - stored("b2").y(), 60 + 24 - 1) << "apart by their heights and the margin";
  EXPECT_EQ(history().undoStack().size(), 1u);
}

TEST_F(CanvasLayoutRunsTest, SpreadRunsAtLeastFourAndAtMostFortyIterations) {
  struct Case {
    const char* name;
    double secondX;
    std::set<std::string> fixed;
    int ticks;  // iterations and the closing tick
  };
  // Nodes 500 apart need no push, yet the run still makes its minimum of 4 iterations. Two fixed
  // nodes 10 apart overlap but may not move, so the overlap lasts and the run ends at the cap of
  // 40.
  const Case cases[] = {
      {"nothing overlaps", 500, {}, 4 + 1},
      {"two fixed nodes overlap", 10, {"a", "b2"}, 40 + 1},
  };
  for (const Case& c : cases) {
    // The ids carry the case's name because the cases share one profile; the same name also serves
    // as brainstorm id, which keeps the pairs apart.
    const std::string left = std::string(c.name) + " a";
    const std::string right = std::string(c.name) + " b2";
    putLinked(left, 0, 0, {}, c.name);
    putLinked(right, c.secondX, 0, {}, c.name);
    // The nodes were put straight into the box, so the list that nodesOfB() reads has to load them
    // first.
    container.notifier(nodesProvider).reloadNodes();
    std::set<std::string> fixed;
    for (const std::string& id : c.fixed) fixed.insert(std::string(c.name) + " " + id);
    spreadNodes(container, *state, nodesOfB(c.name), std::nullopt, fixed);
    EXPECT_EQ(timer->runToEnd(), c.ticks) << c.name;
    EXPECT_EQ(stored(left), QPointF(0, 0)) << c.name;
    EXPECT_EQ(stored(right), QPointF(c.secondX, 0)) << c.name;
    EXPECT_FALSE(state->layoutRun().running()) << c.name;
  }

  // One node: nothing to spread, the completion runs at once and no step is recorded.
  history().clear();
  int done = 0;
  // The completion must run here too, otherwise a caller that waits for the end of the spread
  // would hang on a single node.
  spreadNodes(container, *state, {*storedNode("nothing overlaps a")}, std::nullopt, {}, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(timer->isRunning());
  EXPECT_TRUE(history().undoStack().empty());
}

TEST_F(CanvasLayoutRunsTest, LeavingTheScreenCancelsARunningSpread) {
  putLinked("a", 0, 0, {});
  putLinked("b2", 0, 0, {});
  spreadNodes(container, *state, nodesOfB());
  timer->step();
  const QPointF afterFirst = stored("a");
  // Stops the timer and clears the running flag, but does not roll back the first iteration, which
  // is already in the box.
  state->dispose();
  EXPECT_FALSE(timer->isRunning());
  EXPECT_FALSE(state->layoutRun().running());
  EXPECT_EQ(stored("a"), afterFirst) << "what was stored stays";
}

TEST_F(CanvasLayoutRunsTest, OptimizeRewritesSidesAsOneStepAndClearsTheSelectedConnection) {
  // t lies to the right of a, so the shortest sides are right and left; the fourth part, 3, must
  // survive the rewrite. The node x does not exist, so its connection has no geometry to choose
  // from and stays as written.
  putLinked("a", 0, 0, {"t:top:bottom:3", "x:left:right"});
  putLinked("t", 400, 100, {});
  // Selects the connection by its old sides. After the rewrite no such route exists, so keeping
  // the selection would point at nothing.
  state->connectionSelection().select(ConnectionRoute{"a", ConnectionSide::top, "t", ConnectionSide::bottom});

  optimizeConnections(container, *state, nodesOfB());
  EXPECT_THAT(storedNode("a")->connections(), ElementsAre("t:right:left:3", "x:left:right"));
  EXPECT_EQ(state->connectionSelection().selected(), std::nullopt);
  EXPECT_EQ(history().undoStack().size(), 1u);

  optimizeConnections(container, *state, nodesOfB());
  EXPECT_EQ(history().undoStack().size(), 1u) << "nothing left to change";
}

}  // namespace
}  // namespace velmora
