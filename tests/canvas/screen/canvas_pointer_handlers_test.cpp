/*
 * Drives the canvas's pointer handlers directly with made-up events, with no widget involved, and
 * reads the outcome from the shared canvas state: view scale and offset, selection, marquee and
 * panning flag. A gesture runs as press, then moves, then a release with no button held, while the
 * wheel and pinch calls act on the view at once. Screen and canvas positions are tied by screen =
 * canvas × scale + offset, and the expected numbers follow from that. Table-driven tests reuse one
 * fixture for all their rows, so each row resets the state it depends on and ends its own gesture.
 */
#include "app/canvas/screen/canvas_pointer_handlers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"

namespace velmora {
namespace {

constexpr int kPrimary = CanvasPointerEvent::kPrimaryButton;
constexpr int kMiddle = CanvasPointerEvent::kMiddleButton;

CanvasPointerEvent at(QPointF p, int buttons = kPrimary, Qt::KeyboardModifiers modifiers = {}) {
  // The window position is the screen point moved by a fixed margin: only differences count.
  return {p, p + QPointF(7, 9), buttons, modifiers};
}

// Nodes n1 (0, 0) and n2 (200, 0), 100 × 100, shown at zoom 1 with no offset.
class CanvasPointerHandlersTest : public testing::CanvasProfileTest {
 protected:
  // The base class must run first, since the records go into the profile it prepares. The three
  // objects are then built in dependency order, each from references to the earlier ones.
  void SetUp() override {
    CanvasProfileTest::SetUp();
    putBrainstorm("b");
    select("b");
    putNode("n1", "b", 0, 0, 100, 100);
    putNode("n2", "b", 200, 0, 100, 100);
    state = std::make_unique<BrainstormCanvasState>(container, CanvasViewHooks{});
    connections = std::make_unique<CanvasConnections>(container, *state);
    handlers = std::make_unique<CanvasPointerHandlers>(container, *state, *connections);
  }

  // Declared in construction order, so destruction runs backwards and the handlers go before the
  // connections and the state they were given.
  std::unique_ptr<BrainstormCanvasState> state;
  std::unique_ptr<CanvasConnections> connections;
  std::unique_ptr<CanvasPointerHandlers> handlers;
};

TEST_F(CanvasPointerHandlersTest, TheWheelZoomsAboutThePointerWithinTheZoomRange) {
  struct Case {
    double zoom;
    double dy;
    bool changes;
  };
  // The rows at 4 and 0.04 already sit on a limit and scroll further outwards, so nothing may
  // change. The row at 3.99 still has a little room: it must change yet end no higher than 4.
  const Case cases[] = {{1, 100, true}, {1, -250, true}, {4, -100, false}, {0.04, 100, false}, {3.99, -500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << ", dy " << c.dy);
    state->view().setScale(c.zoom);
    state->view().setOffset(QPointF(40, -30));
    const QPointF pivot(300, 200);
    // The canvas point under the pointer. At zoom 1 it is (300 - 40, 200 + 30) = (260, 230), and
    // the wheel step must keep it under the pointer.
    const QPointF before = (pivot - state->view().offset()) / state->view().scale();
    handlers->wheel(pivot, c.dy);
    EXPECT_EQ(state->view().scale() != c.zoom, c.changes);
    // At a limit the offset must stay too, or the canvas would creep sideways with each further
    // notch.
    if (!c.changes) {
      EXPECT_EQ(state->view().offset(), QPointF(40, -30));
    }
    // For the 3.99 row this holds only if the offset is worked out from the limited scale, not
    // from the one the wheel asked for.
    const QPointF after = (pivot - state->view().offset()) / state->view().scale();
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
    EXPECT_GE(state->view().scale(), 0.04);
    EXPECT_LE(state->view().scale(), 4.0);
  }
  // Scrolling down zooms out; Qt's angle delta is positive upwards and 120 per notch.
  EXPECT_EQ(CanvasPointerHandlers::wheelScrollDown({0, 0}, {0, 120}), -CanvasPointerHandlers::kWheelPixelsPerNotch);
  // A pixel delta takes precedence over the angle delta, with its sign flipped: -12 gives 12
  // although the angle says one notch up.
  EXPECT_EQ(CanvasPointerHandlers::wheelScrollDown({0, -12}, {0, 120}), 12);
  EXPECT_EQ(CanvasPointerHandlers::wheelScrollDown({0, 0}, {120, 0}), 0);
}

TEST_F(CanvasPointerHandlersTest, AMarqueeSelectsNodesItOverlapsStrictlyAndShiftAtTheReleaseAdds) {
  struct Case {
    const char* name;
    QPointF from;
    QPointF to;
    bool shiftAtRelease;
    std::set<std::string> after;
  };
  // Every drag starts off the nodes, because Shift on a node starts no marquee. The second row
  // spans x 50 to 320 whichever way it is dragged, so it meets both nodes; the third spans x 100
  // to 150 and shares only the edge x = 100 with n1.
  const Case cases[] = {
      {"overlaps n1", {-10, -10}, {50, 50}, false, {"n1"}},
      {"dragged up and left over both", {320, 50}, {50, 90}, false, {"n1", "n2"}},
      {"only touches n1's right edge", {150, 60}, {100, 10}, false, {"old"}},
      {"empty: the selection stays", {120, 120}, {180, 180}, false, {"old"}},
      {"Shift still held adds", {190, -10}, {220, 20}, true, {"old", "n2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No node has the id "old", so finding it afterwards proves the earlier selection was kept or
    // added to.
    state->selection().select({"old"});
    handlers->press(at(c.from, kPrimary, Qt::ShiftModifier));
    EXPECT_TRUE(state->marquee().active());
    handlers->move(at(c.to, kPrimary, Qt::ShiftModifier));
    EXPECT_EQ(state->marquee().end(), c.to);
    // Shift is held for the press and move in every row, so only the modifier of the release
    // decides between replacing and adding.
    handlers->release(at(c.to, 0, c.shiftAtRelease ? Qt::ShiftModifier : Qt::NoModifier));
    EXPECT_EQ(state->selection().ids(), c.after);
    EXPECT_FALSE(state->marquee().active());
    EXPECT_EQ(state->marquee().start(), std::nullopt);
  }
}

TEST_F(CanvasPointerHandlersTest, ShiftOnANodeLeavesThePressToTheNodeAndDrawsNoMarquee) {
  struct Case {
    const char* name;
    double scale;
    QPointF offset;
    QPointF press;
    bool marquee;
  };
  // At scale 0.5 and offset 40, n1 covers 40 to 90 on screen: (60, 60) is canvas (40, 40), inside
  // it, while (100, 60) is canvas (120, 40), in the gap before n2. A press exactly on an edge
  // counts as on the node, unlike the marquee's strict overlap.
  const Case cases[] = {
      {"inside n1", 1, {0, 0}, {50, 50}, false},
      {"on n2's left edge", 1, {0, 0}, {200, 10}, false},
      {"between the nodes", 1, {0, 0}, {150, 50}, true},
      {"n1 zoomed out and moved", 0.5, {40, 40}, {60, 60}, false},
      {"beside n1 zoomed out", 0.5, {40, 40}, {100, 60}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state->view().setScale(c.scale);
    state->view().setOffset(c.offset);
    handlers->press(at(c.press, kPrimary, Qt::ShiftModifier));
    EXPECT_EQ(state->marquee().active(), c.marquee);
    handlers->release(at(c.press, 0));
  }
}

TEST_F(CanvasPointerHandlersTest, TheMarqueeGoesToTheMembersInCanvasUnitsAndEndsWithTheRelease) {
  joinTeamSpace();
  state->view().setScale(2);
  state->view().setOffset(QPointF(10, 20));
  // Screen (10, 10) is canvas (0, -5), just above n1, so the marquee can start. The move to (110,
  // 220) reaches canvas (50, 100), which gives a width of 50 and a height of 105.
  handlers->press(at({10, 10}, kPrimary, Qt::ShiftModifier));
  handlers->move(at({110, 220}, kPrimary, Qt::ShiftModifier));
  handlers->release(at({110, 220}, 0));
  // One entry from the move and one from the release; the press alone sends nothing. The assertion
  // stops the test before the indexing below could run past the end.
  ASSERT_EQ(connection.marquees.size(), 2u);
  EXPECT_EQ(connection.marquees[0], (PresenceRect{0, -5, 50, 105}));
  EXPECT_EQ(connection.marquees[1], std::nullopt);
}

TEST_F(CanvasPointerHandlersTest, MiddleButtonCtrlAndEmptyCanvasDragsPanButShiftDoesNot) {
  struct Case {
    const char* name;
    int buttons;
    Qt::KeyboardModifiers modifiers;
    bool onEmptyCanvas;
    QPointF offset;
    bool panningFlag;
  };
  // The offset is the whole way from (500, 500) to (530, 540). A plain drag on empty canvas moves
  // the view as well but leaves the panning flag unset.
  const Case cases[] = {
      {"middle button", kMiddle, {}, false, {30, 40}, true},
      {"Ctrl with the primary button", kPrimary, Qt::ControlModifier, false, {30, 40}, true},
      {"primary on empty canvas", kPrimary, {}, true, {30, 40}, false},
      {"Shift on empty canvas draws a marquee", kPrimary, Qt::ShiftModifier, true, {0, 0}, false},
      {"secondary button", 2, {}, false, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state->view().setOffset(QPointF(0, 0));
    handlers->press(at({500, 500}, c.buttons, c.modifiers));
    // Follows the general press for the same event. With Shift, the marquee begun by that press
    // must keep this call from starting a pan.
    if (c.onEmptyCanvas) handlers->pressOnEmptyCanvas(at({500, 500}, c.buttons, c.modifiers));
    EXPECT_EQ(state->pointer().panning(), c.panningFlag);
    handlers->move(at({510, 520}, c.buttons, c.modifiers));
    handlers->move(at({530, 540}, c.buttons, c.modifiers));
    EXPECT_EQ(state->view().offset(), c.offset);
    handlers->release(at({530, 540}, 0));
    EXPECT_FALSE(state->pointer().panning());
    EXPECT_FALSE(handlers->isDragPanning());
  }
}

TEST_F(CanvasPointerHandlersTest, APinchPansByItsFocalPointAndMultipliesTheZoomByEachUpdatesFactor) {
  handlers->scaleStart({100, 100}, false);
  handlers->scaleUpdate({110, 100}, {110, 100}, 1, false);
  EXPECT_EQ(state->view().offset(), QPointF(10, 0));
  EXPECT_EQ(state->view().scale(), 1);
  // Two factors of 1.5 give 1.5 × 1.5 = 2.25; read as a running total they would leave the scale
  // at 1.5.
  handlers->scaleUpdate({110, 100}, {110, 100}, 1.5, false);
  handlers->scaleUpdate({110, 100}, {110, 100}, 1.5, false);
  EXPECT_DOUBLE_EQ(state->view().scale(), 2.25);  // per update, not a running total
  // The focal point started this zoom over canvas x = (110 - 10) / 1 = 100 and must still be over
  // it.
  const QPointF under = (QPointF(110, 100) - state->view().offset()) / state->view().scale();
  EXPECT_NEAR(under.x(), 100, 1e-9);
  // 2.25 × 10 would be 22.5, so the zoom stops at its upper limit.
  handlers->scaleUpdate({110, 100}, {110, 100}, 10, false);
  EXPECT_EQ(state->view().scale(), 4);

  // Nothing while Shift is held or a marquee is dragged.
  const QPointF offset = state->view().offset();
  handlers->scaleUpdate({300, 300}, {300, 300}, 0.5, true);
  state->marquee().begin({0, 0});
  // Shift is reported as up here, so only the active marquee can hold the update back.
  handlers->scaleUpdate({300, 300}, {300, 300}, 0.5, false);
  EXPECT_EQ(state->view().offset(), offset);
  EXPECT_EQ(state->view().scale(), 4);
}

}  // namespace
}  // namespace velmora
