/*
 * Shows the canvas page in a real window, feeds it other members' pointers, and checks the markers
 * at the view's edge for those out of sight. The fixture opens a team brainstorm. A test shows the
 * page first and then feeds the pointers, so the page's marker layer can be read straight
 * afterwards. One test follows a marker from its placement through a tap to the end of the glide,
 * and the other expects no marker in a personal space.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QVariantAnimation>

#include "app/model/colours/member_color.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/ui/presence/views/offscreen_peer_marker.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "tests/canvas/screen/canvas_page_window.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/support/screenshot.h"
#include "tests/ui/presence/views/presence_views_fixture.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

// The canvas page of the team brainstorm "b" with members' pointers fed in as the live
// connection would.
class CanvasPeerMarkersTest : public testing::CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void SetUp() override {
    CanvasProfileTest::SetUp();
    joinTeamSpace();
    brainstormsBox().put(testing::testBrainstorm("b", 0, std::nullopt, "team"));
    select("b");
    putNode("n", "b", 300, 250);
  }
  void TearDown() override {
    // Destroys the page while the container it was built on is still there; the base teardown
    // comes last.
    window.reset();
    testing::runCanvasFrame();
    CanvasProfileTest::TearDown();
  }

  // Runs the queued steps after feeding, so callers can read the markers at once.
  void pointers(std::vector<PeerPresence> peers) {
    testing::feedPeers(container, std::move(peers));
    testing::runCanvasFrame();
  }
  // The position is in canvas units, not screen pixels, so it stays put when the view glides.
  static PeerPresence pointerOf(std::int64_t clientId, std::string userId, std::string name, std::string docId,
                                QPointF at) {
    return testing::peerAt(clientId, std::move(userId), std::move(name), std::move(docId), PresencePoint{at.x(), at.y()});
  }

  std::unique_ptr<QWidget> window;
};

TEST_F(CanvasPeerMarkersTest, AMarkerPointsAtAnOffScreenMemberAndATapGlidesTheirPointIntoTheMiddle) {
  BrainstormCanvas* page = testing::showCanvasPageIn(window, container);
  const QSize area = page->canvasView()->viewport()->size();
  // Alan's x of -900 lies outside the view too, so only his document id "other" keeps him from
  // getting a marker.
  pointers({pointerOf(1, "u1", "Grace Hopper", "b", {400, 300}), pointerOf(2, "u2", "Ada Lovelace", "b", {3000, 350}),
            pointerOf(3, "u3", "Alan Turing", "other", {-900, 300})});
  OffscreenPeerMarkers* layer = page->peerMarkers();
  ASSERT_EQ(layer->markers().size(), 1u) << "the member inside the view and the one elsewhere get none";
  OffscreenPeerMarker* marker = layer->markers()[0];
  EXPECT_EQ(marker->inputs().firstName, "Ada");
  EXPECT_EQ(marker->inputs().edge, MarkerEdge::right);
  const QRect box = marker->geometry();
  // QRect::right() is left + width - 1, hence the + 1. In a view 1000 wide the marker ends at 992,
  // leaving a gap of 8.
  EXPECT_EQ(box.right() + 1, area.width() - 8);
  // Where the line from the middle of the view toward (3000, 350) crosses its right side.
  const double half = area.width() / 2.0;
  const double middle = area.height() / 2.0;
  // Uses 3000 and 350 as screen coordinates, which holds while the view is unzoomed and unmoved.
  // The tolerance of 1 absorbs rounding to whole pixels.
  EXPECT_NEAR(box.center().y(), middle + (350 - middle) * half / (3000 - half), 1);
  const QImage shot = page->grab().toImage();
  EXPECT_EQ(shot.pixelColor(marker->mapTo(page, QPoint(box.width() - 2, box.height() / 2))),
            memberColor(*container.read(activeSpaceProvider), "u2"));
  testing::saveScreenshot(*page, "canvas_offscreen_peer_marker");

  QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());
  ASSERT_TRUE(page->state().viewGlide()->state() == QAbstractAnimation::Running);
  // Jumps to the end of the glide instead of waiting for it in real time.
  page->state().viewGlide()->setCurrentTime(page->state().viewGlide()->totalDuration());
  testing::runCanvasFrame();
  // The middle of the part right of the toolbar strip.
  const double strip = BrainstormCanvasState::kToolbarStrip;
  // With a width of 1000 and a strip of s, x is (1000 - s) / 2 + s = 500 + s / 2.
  EXPECT_EQ(page->state().toScreen({3000, 350}), QPointF((area.width() - strip) / 2 + strip, area.height() / 2.0));
  // Ada is in view now, and Grace, left behind, gets her marker on the left edge.
  ASSERT_EQ(layer->markers().size(), 1u);
  EXPECT_EQ(layer->markers()[0]->inputs().firstName, "Grace");
  EXPECT_EQ(layer->markers()[0]->inputs().edge, MarkerEdge::left);
  EXPECT_EQ(layer->markers()[0]->x(), 8);
}

TEST_F(CanvasPeerMarkersTest, InThePersonalSpaceTheCanvasShowsNoMarker) {
  spacesBox().put(testing::personalTestSpace());
  container.notifier(currentSpaceIdProvider).selectSpace("personal");
  brainstormsBox().put(testing::testBrainstorm("p", 0, std::nullopt, "personal"));
  select("p");
  BrainstormCanvas* page = testing::showCanvasPageIn(window, container);
  // The same point earned Ada a marker in the team space, so the kind of space makes the
  // difference here.
  pointers({pointerOf(2, "u2", "Ada", "p", {3000, 350})});
  EXPECT_TRUE(page->peerMarkers()->markers().empty());
  EXPECT_FALSE(page->peerMarkers()->isVisible());
}

}  // namespace
}  // namespace velmora
