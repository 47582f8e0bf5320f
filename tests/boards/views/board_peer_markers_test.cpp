/*
 * Puts a real BoardView on a team board, feeds it presence states by hand and checks the marker
 * that stands for a peer whose pointer lies outside the visible part. The fixture builds the view
 * in SetUp; after that each pointerAt call swaps the presence state and settles, and markers()
 * reads what the view shows at that moment. Marker pointers are fetched anew after a change,
 * because a tap or a new state can empty or replace the list.
 */
#include "app/boards/views/board_view.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "app/model/colours/member_color.h"
#include "app/model/presence/presence_provider.h"
#include "app/ui/presence/views/offscreen_peer_marker.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "tests/boards/views/card_view_test.h"
#include "tests/sync/recording_live_connection.h"

namespace velmora {
namespace {

// The board "b" of three columns in a 600 px wide window, in a team space whose members'
// pointers come in as the live connection would deliver them.
class BoardPeerMarkersTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    testing::useActiveSpace(container, space);
    view = new BoardView(container, *boardsBox().get("b"), &window);
    view->setGeometry(window.rect());
    show();
    settle();
  }
  // Replaces the whole presence state, so exactly one peer exists afterwards. Its docId is the id
  // of the board on show and its space is the active one.
  void pointerAt(double x, double y) {
    PresenceState state;
    state.spaces["remote-1"].peers = {PeerPresence{
        .userId = "u2", .name = "Ada Lovelace", .docId = "b", .cursor = PresencePoint{x, y}, .clientId = 7}};
    container.notifier(presenceProvider).set(state);
    settle();
  }
  std::vector<OffscreenPeerMarker*> markers() const {
    return view->findChild<OffscreenPeerMarkers*>()->markers();
  }

  Space space = testing::teamSpace("remote-1");
  BoardView* view = nullptr;
};

TEST_F(BoardPeerMarkersTest, AMarkerForAMemberRightOfTheViewScrollsTheBoardToThemWhenTapped) {
  QScrollBar* bar = view->scrollArea()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  pointerAt(1000, 200);
  ASSERT_EQ(markers().size(), 1u);
  OffscreenPeerMarker* marker = markers()[0];
  EXPECT_EQ(marker->inputs().edge, MarkerEdge::right);
  // QRect::right() is x + width - 1, so adding 1 gives the outer edge: 600 - 8 = 592.
  EXPECT_EQ(marker->geometry().right() + 1, window.width() - 8);
  const QImage shot = window.grab().toImage();
  EXPECT_EQ(shot.pixelColor(marker->geometry().topRight() + QPoint(-1, marker->height() / 2)), memberColor(space, "u2"));
  testing::saveScreenshot(window, "board_offscreen_peer_marker");

  QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());
  testing::finishAnimations(*view);
  settle();
  // At offset 800 the point x = 1000 stands 200 px from the view's left edge. The minimum covers a
  // board that ends sooner, where the bar stops at its maximum.
  EXPECT_EQ(view->boardScrollOffset(), std::min(800, bar->maximum()));
  EXPECT_TRUE(markers().empty()) << "the member's point is in view";

  // Scrolled away from a member at the start, their marker sits at the left edge.
  pointerAt(150, 200);
  ASSERT_EQ(markers().size(), 1u);
  EXPECT_EQ(markers()[0]->inputs().edge, MarkerEdge::left);
  EXPECT_EQ(markers()[0]->x(), 8);
  QTest::mouseClick(markers()[0], Qt::LeftButton, {}, markers()[0]->rect().center());
  testing::finishAnimations(*view);
  settle();
  // Leaving the same 200 px to the left would need 150 - 200 = -50, so the bar ends at its start.
  EXPECT_EQ(view->boardScrollOffset(), 0);
}

}  // namespace
}  // namespace velmora
