/*
 * Checks that the canvas, the board and the task detail place other members' pointers in their own
 * coordinates, and that the task detail sends the local pointer in its coordinates too. Each test
 * joins the team, fills the boxes and shows a view. It then either feeds peers and reads the
 * overlay's cursors, or moves the mouse and reads what a recording connection received. Positions
 * and scales come from the cursor objects, while arrow colours are sampled from a grab of the
 * window, so both the numbers and the painting are covered.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "app/model/colours/member_color.h"
#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/boards/views/board_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/data/providers/selection_providers.h"
#include "app/sync/sync_providers.h"
#include "app/ui/presence/views/peer_cursor.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/widgets/avatar.h"
#include "tests/model/boards/board_records.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/test_node.h"
#include "tests/model/library/library_test_records.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/sync/recording_live_connection.h"
#include "tests/ui/presence/views/peer_cursor_fixture.h"

namespace velmora {
namespace {

class PeerCursorHostsTest : public testing::PeerCursorProfileTest {
 protected:
  // The views were built on the container and its boxes, so they go first, and pending events are
  // handled while the profile still exists.
  void TearDown() override {
    window.reset();
    QCoreApplication::processEvents();
    PeerCursorProfileTest::TearDown();
  }
  // Rests the pointer on a drawn pointer's avatar until its tag has grown.
  static void hoverAvatarOf(PeerCursor& cursor) {
    // Takes the route of a real mouse event through the top window. The first move to (2, 2) makes
    // the second one cross into the avatar, even if an earlier test left the pointer there. A
    // failed assertion here leaves only this helper, not the calling test.
    QWidget* top = cursor.window();
    const QPointF avatar = cursor.view()->avatar()->geometry().center();
    QTest::mouseMove(top->windowHandle(), QPoint(2, 2));
    QTest::mouseMove(top->windowHandle(), cursor.view()->mapTo(top, avatar).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cursor.view()->isHovered(); }));
    testing::finishAnimations(*top);
  }
  // Samples 3 px right of and 9 px below the tip, a spot inside the arrow's fill at the scales
  // used here. The whole window is grabbed, so a layer covering the arrow would change the colour
  // read.
  static QColor arrowFillOf(PeerCursor& cursor) {
    QWidget* top = cursor.window();
    const QPoint nearTip = cursor.view()->mapTo(top, cursor.view()->tip() + QPointF(3, 9)).toPoint();
    return top->grab().toImage().pixelColor(nearTip);
  }

  std::unique_ptr<QWidget> window;
};

// The expected place is computed by the canvas state itself and mapped from the viewport to the
// page. The overlay's point is mapped to the page as well, since the two widgets need not share an
// origin.
TEST_F(PeerCursorHostsTest, TheCanvasDrawsPointersAtTheirCanvasPointsThroughItsZoomAndOffset) {
  joinTeam();
  brainstormsBox().put(testing::testBrainstorm("b", 0, std::nullopt, "team"));
  container.notifier(selectedBrainstormIdProvider).set("b");
  nodesBox().put(testing::testNodeAt("n", "b", 200, 150));
  BrainstormCanvas* page = testing::showCanvasPageIn(window, container);
  // Zoom and offset change before the peers arrive, so the pointers are first placed under a view
  // that is neither at scale 1 nor at the origin.
  page->state().update([&] {
    page->state().view().setScale(1.25);
    page->state().view().setOffset(QPointF(60, 40));
  });
  feedPeers({peerAt(1, "u-ada", "Ada Lovelace", "b", PresencePoint{260, 210}),
             peerAt(2, "u-grace", "Grace Hopper", "b", PresencePoint{480, 320})});
  testing::runCanvasFrame();

  PeerCursorOverlay* overlay = page->peerCursorOverlay();
  ASSERT_EQ(overlay->cursors().size(), 2u);
  PeerCursor* grace = overlay->cursorOf(2);
  const QPointF onScreen = page->canvasView()->viewport()->mapTo(page, page->state().toScreen(QPointF(480, 320)));
  EXPECT_EQ(overlay->mapTo(page, grace->point()), onScreen);
  EXPECT_DOUBLE_EQ(grace->view()->scale(), 1.25);
  EXPECT_EQ(arrowFillOf(*grace), QColor(kMemberPalette[1]));

  hoverAvatarOf(*grace);
  EXPECT_GT(grace->view()->tagWidth(), 0);
  testing::saveScreenshot(*window, "peer_cursors_canvas_tag");

  // Zooming far out keeps the pointers readable, and a pan carries them along.
  page->state().update([&] {
    page->state().view().setScale(0.2);
    page->state().view().setOffset(QPointF(100, 80));
  });
  testing::runCanvasFrame();
  // Pointers glide to a new place, so the animation has to end before the final point can be
  // compared.
  testing::finishAnimations(*window);
  EXPECT_DOUBLE_EQ(grace->view()->scale(), 0.6);
  EXPECT_EQ(overlay->mapTo(page, grace->point()),
            page->canvasView()->viewport()->mapTo(page, page->state().toScreen(QPointF(480, 320))));
}

TEST_F(PeerCursorHostsTest, TheBoardViewDrawsPointersInBoardUnitsFollowingItsScroll) {
  joinTeam();
  // Five columns are meant to be wider than the 700 px window, which gives the horizontal scroll
  // bar a range to move in.
  const Board board = testing::boardWithColumns("b", {"a", "b", "c", "d", "e"}, "team");
  boardsBox().put(board);
  window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new BoardView(container, board, {});
  layout->addWidget(view);
  window->resize(700, 500);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  feedPeers({peerAt(3, "u-ada", "Ada Lovelace", "b", PresencePoint{900, 120})});

  // Searching the view's children also proves that the board creates exactly one overlay.
  const auto overlays = view->findChildren<PeerCursorOverlay*>();
  ASSERT_EQ(overlays.size(), 1);
  PeerCursor* ada = overlays.front()->cursorOf(3);
  ASSERT_NE(ada, nullptr);
  EXPECT_EQ(ada->point(), QPointF(900, 120));
  EXPECT_DOUBLE_EQ(ada->view()->scale(), 1);

  // A scroll bar clamps its value to its range, so the result below also shows that the board
  // could scroll the full 400: 900 - 400 = 500, with y unchanged.
  view->scrollArea()->horizontalScrollBar()->setValue(400);
  testing::finishAnimations(*window);
  EXPECT_EQ(ada->point(), QPointF(500, 120));
  EXPECT_EQ(arrowFillOf(*ada), QColor(kMemberPalette[0]));
  // The layers the board stacks above the pointers leave its avatar row hoverable.
  hoverAvatarOf(*ada);
  EXPECT_GT(ada->view()->tagWidth(), 0);
}

TEST_F(PeerCursorHostsTest, TheTaskDetailDrawsPointersOfMembersOnTheSameTaskUnchanged) {
  joinTeam();
  boardsBox().put(testing::boardWithColumns("b", {"todo", "done"}, "team"));
  tasksBox().put(testing::card("t1", "b", "todo"));
  window = std::make_unique<QWidget>();
  window->resize(1100, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The dialog gets the shown window as its last argument and opens above it, so its own top
  // window is the one that gets grabbed and hovered.
  auto* detail = new TaskDetailDialog(container, "t1", window.get());
  detail->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
  // Grace is on the document "task:t1" and Ada on the board "b" that holds the task. Being on the
  // same board is not enough to be drawn here.
  feedPeers({peerAt(4, "u-grace", "Grace Hopper", "task:t1", PresencePoint{420, 160}),
             peerAt(5, "u-ada", "Ada Lovelace", "b", PresencePoint{100, 100})});

  PeerCursorOverlay* overlay = detail->peerCursorOverlay();
  ASSERT_EQ(overlay->cursors().size(), 1u) << "only the members on this task";
  // The overlay covers the dialog from its origin, so a peer's point such as (420, 160) needs no
  // conversion.
  EXPECT_EQ(overlay->geometry(), detail->rect());
  PeerCursor* grace = overlay->cursorOf(4);
  ASSERT_NE(grace, nullptr);
  EXPECT_EQ(grace->point(), QPointF(420, 160));
  EXPECT_EQ(arrowFillOf(*grace), QColor(kMemberPalette[1]));
  hoverAvatarOf(*grace);
  testing::saveScreenshot(*detail, "peer_cursors_task_detail");
  detail->reject();
}

TEST_F(PeerCursorHostsTest, TheTaskDetailSendsThePointerInItsOwnCoordinatesWithoutAViewport) {
  joinTeam();
  // Declared before the dialog and therefore destroyed after it, so the connection outlives the
  // view that sends through it.
  testing::RecordingLiveConnection connection;
  container.notifier(syncControllerProvider).setLiveConnection(&connection);
  boardsBox().put(testing::boardWithColumns("b", {"todo"}, "team"));
  tasksBox().put(testing::card("t1", "b", "todo"));
  TaskDetailDialog detail(container, "t1");
  detail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));

  // The dialog has no parent and is a window of its own, so window coordinates equal dialog
  // coordinates and (300, 200) must arrive unchanged.
  QTest::mouseMove(detail.windowHandle(), QPoint(300, 200));
  // The cursor need not be sent within the mouse event itself, so the test waits for the first one
  // to be recorded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !connection.cursors.empty(); }));
  EXPECT_EQ(connection.cursors.back().point, (PresencePoint{300, 200}));
  EXPECT_EQ(connection.cursors.back().viewport, std::nullopt);
  detail.reject();
  // The controller holds a plain pointer to a local object. It is detached before that object goes
  // out of scope, as the container lives on into TearDown.
  container.notifier(syncControllerProvider).setLiveConnection(nullptr);
}

}  // namespace
}  // namespace velmora
