/*
 * Tests the overlay by itself, on a bare host widget with a clock and timers the test drives by
 * hand. Peers are fed into the presence state, the overlay turns those on document "doc" into
 * cursors, and a fixed shift stands in for the host's mapping. Setting the clock alone changes
 * nothing until the one-second timer is fired. Mouse events go to the host's window, and a
 * counting widget underneath shows which presses the overlay let through. A parameterised suite
 * covers the states in which the overlay must stay hidden and idle.
 */
#include "app/ui/presence/views/peer_cursor_overlay.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <ostream>
#include <memory>

#include "app/model/colours/member_color.h"
#include "app/ui/presence/views/peer_cursor.h"
#include "app/ui/presence/views/peer_cursor_rules.h"
#include "tests/fakes/manual_live_timers.h"
#include "tests/support/finish_animations.h"
#include "tests/ui/presence/views/peer_cursor_fixture.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The moment a peer was last heard from. Tests add offsets to it, such as 9,000 ms, so a pointer's
// age never depends on the real clock.
constexpr qint64 kSeenMs = 1'800'000'000'000;
// A document point (100, 50) therefore appears at (110, 70) in the overlay, the tip position used
// in most checks below.
const QPointF kLayerShift(10, 20);  // the host's mapping from document to overlay

// Stands for the view under the overlay: it counts the presses that reach it.
class PressCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;

 protected:
  // The base handler is not called, so the press stays accepted and does not travel on to the
  // host.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class PeerCursorOverlayTest : public testing::PeerCursorProfileTest {
 protected:
  // Peers may be fed before this call, and the overlay must then show them from the start. Each
  // call replaces the host, which deletes the earlier overlay with it.
  PeerCursorOverlay& showOverlay(qreal zoom = 1) {
    host = std::make_unique<QWidget>();
    host->resize(600, 400);
    // Created before the overlay, because later siblings are stacked on top. The other order would
    // let this widget take every press.
    below = new PressCounter(host.get());
    below->setGeometry(host->rect());
    // The clock reads nowMs through `this` at each call, so a test moves time by assigning the
    // field. The timers come from the manual factory and run out only when fired.
    overlay = new PeerCursorOverlay(
        container, std::string("doc"), [](QPointF p) { return p + kLayerShift; }, zoom, host.get(),
        PeerCursorTiming{.clock = [this] { return DateTime::fromMillisecondsSinceEpoch(nowMs); },
                         .timers = timers.factory()});
    overlay->setGeometry(host->rect());
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    return *overlay;
  }
  // Grabs the host with its children, so the colour is what results after the counter and the
  // overlay have painted.
  QColor pixelAt(QPointF point) { return host->grab().toImage().pixelColor(point.toPoint()); }
  QWindow* window() { return host->windowHandle(); }
  // The avatar's centre of a pointer at scale 1 whose tip is at `tip`.
  static QPoint avatarCentreOf(QPointF tip) { return (tip + QPointF(12 + 11, 18 + 11)).toPoint(); }

  qint64 nowMs = kSeenMs;
  // Declared before the host, so it is destroyed after the overlay that holds timers from its
  // factory.
  testing::ManualLiveTimers timers;
  std::unique_ptr<QWidget> host;
  // Both raw pointers are owned by the host and are null until showOverlay() has run.
  PressCounter* below = nullptr;
  PeerCursorOverlay* overlay = nullptr;
};

// Walks one pointer through its ages: 9 s is still opaque, 11 s is past the limit but waits for a
// tick, and a new message brings it back.
TEST_F(PeerCursorOverlayTest, APointerStaysOpaqueBelowTenSecondsAndFadesOutAtTheNextTickAfter) {
  joinTeam();
  feedPeers({peerAt(7, "u-ada", "Ada Lovelace", "doc", PresencePoint{100, 50},
                    DateTime::fromMillisecondsSinceEpoch(kSeenMs))});
  nowMs = kSeenMs + 9'000;
  showOverlay();
  PeerCursor* cursor = overlay->cursorOf(7);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->opacity(), 1);
  EXPECT_TRUE(cursor->isHoverable());
  EXPECT_TRUE(timers.isRunning(1s));

  nowMs = kSeenMs + 11'000;
  EXPECT_EQ(cursor->opacity(), 1) << "nothing arrived and no tick came yet";
  // The tick is what compares the age with the limit. Firing it starts the fade, which then has to
  // be finished before opacity 0 can be read.
  ASSERT_TRUE(timers.fire(1s));
  testing::finishAnimations(*host);
  EXPECT_EQ(cursor->opacity(), 0);
  EXPECT_FALSE(cursor->isHoverable());
  EXPECT_TRUE(cursor->isHidden());

  // Where its avatar was, the pointer reaches the view below and nothing hovers.
  const QPoint avatar = avatarCentreOf(QPointF(110, 70));
  // Starts outside the avatar so that the next move would count as entering it if the faded
  // pointer still took the mouse.
  QTest::mouseMove(window(), QPoint(5, 5));
  QTest::mouseMove(window(), avatar);
  QTest::mouseClick(window(), Qt::LeftButton, {}, avatar);
  EXPECT_EQ(below->presses, 1);
  EXPECT_FALSE(cursor->view()->isHovered());

  // A new message makes it show again at once.
  nowMs = kSeenMs + 12'000;
  // The point is the same as before and only the time is newer, so the age decides and not
  // movement. No animation is finished here: the opacity must be 1 right away.
  feedPeers({peerAt(7, "u-ada", "Ada Lovelace", "doc", PresencePoint{100, 50},
                    DateTime::fromMillisecondsSinceEpoch(nowMs))});
  EXPECT_EQ(cursor->opacity(), 1);
  EXPECT_FALSE(cursor->isHidden());
}

TEST_F(PeerCursorOverlayTest, TheAvatarRowTakesThePointerAndShowsTheFirstNameWhileTheArrowLetsItThrough) {
  joinTeam();
  feedPeers({peerAt(7, "u-ada", "Ada Lovelace", "doc", PresencePoint{100, 50},
                    DateTime::fromMillisecondsSinceEpoch(kSeenMs))});
  showOverlay();
  PeerCursor* cursor = overlay->cursorOf(7);
  ASSERT_NE(cursor, nullptr);
  const QPointF tip(110, 70);
  EXPECT_EQ(cursor->view()->tagWidth(), 0) << "the tag waits for the pointer";

  QTest::mouseMove(window(), QPoint(5, 5));
  QTest::mouseMove(window(), avatarCentreOf(tip));
  ASSERT_TRUE(QTest::qWaitFor([&] { return cursor->view()->isHovered(); }));
  testing::finishAnimations(*host);
  EXPECT_EQ(cursor->view()->firstName(), "Ada");
  EXPECT_GT(cursor->view()->tagWidth(), 16);
  EXPECT_EQ(cursor->view()->tagWidth(), cursor->view()->fullTagWidth());
  // The tag sits 4 px right of the avatar, in the member's colour.
  EXPECT_EQ(pixelAt(tip + QPointF(12 + 22 + 4 + 3, 29)), QColor(kMemberPalette[0]));

  QTest::mouseClick(window(), Qt::LeftButton, {}, avatarCentreOf(tip));
  EXPECT_EQ(below->presses, 0) << "the avatar row keeps the press";
  // The spot (3, 9) from the tip lies on the painted arrow. The count going from 0 to 1 shows that
  // painting there does not make the overlay take the press.
  QTest::mouseClick(window(), Qt::LeftButton, {}, (tip + QPointF(3, 9)).toPoint());
  EXPECT_EQ(below->presses, 1) << "the arrow lets it through";

  QTest::mouseMove(window(), QPoint(400, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cursor->view()->isHovered(); }));
  testing::finishAnimations(*host);
  EXPECT_EQ(cursor->view()->tagWidth(), 0);
}

TEST_F(PeerCursorOverlayTest, TheArrowIsFilledWithTheColourOfTheMembersPlaceInTheSpace) {
  joinTeam();
  const DateTime seen = DateTime::fromMillisecondsSinceEpoch(kSeenMs);
  // Grace comes first and has the lower client id, yet must get palette entry 1. Colours that
  // followed arrival or client order would be swapped.
  feedPeers({peerAt(1, "u-grace", "Grace Hopper", "doc", PresencePoint{300, 100}, seen),
             peerAt(2, "u-ada", "Ada Lovelace", "doc", PresencePoint{100, 100}, seen)});
  showOverlay();
  EXPECT_EQ(pixelAt(QPointF(310, 120) + QPointF(3, 9)), QColor(kMemberPalette[1]));
  EXPECT_EQ(pixelAt(QPointF(110, 120) + QPointF(3, 9)), QColor(kMemberPalette[0]));
  // The pixel 6 px left of the tip must match the empty corner, so the shape starts at its tip.
  EXPECT_EQ(pixelAt(QPointF(110, 120) + QPointF(-6, 9)), pixelAt(QPointF(5, 5))) << "nothing left of the tip";
}

// The scale is the zoom held between 0.6 and 1.6: zoom 0.3 gives 0.6, 1.25 stays, and 3 gives 1.6.
TEST_F(PeerCursorOverlayTest, ThePointerScalesWithTheZoomWithinItsBoundsAboutItsTip) {
  struct ScaleCase {
    qreal zoom;
    qreal scale;
  };
  for (const ScaleCase& c : {ScaleCase{0.3, 0.6}, ScaleCase{0.6, 0.6}, ScaleCase{1, 1}, ScaleCase{1.25, 1.25},
                             ScaleCase{1.6, 1.6}, ScaleCase{3, 1.6}}) {
    EXPECT_DOUBLE_EQ(peerCursorScale(c.zoom), c.scale) << "zoom " << c.zoom;
  }

  joinTeam();
  feedPeers({peerAt(7, "u-ada", "Ada Lovelace", "doc", PresencePoint{100, 50})});
  showOverlay(0.3);
  PeerCursor* cursor = overlay->cursorOf(7);
  ASSERT_NE(cursor, nullptr);
  EXPECT_DOUBLE_EQ(cursor->view()->scale(), 0.6);
  // Position plus tip offset is the point pointed at. It must be (110, 70) at both scales, so the
  // widget has to shift as its tip offset changes with size.
  EXPECT_EQ(QPointF(cursor->pos()) + cursor->view()->tip(), QPointF(110, 70));

  overlay->setView(std::string("doc"), 3);
  EXPECT_DOUBLE_EQ(cursor->view()->scale(), 1.6);
  // The bleed is added on both sides and is not scaled: 240 * 1.6 = 384, plus twice kBleed.
  EXPECT_EQ(cursor->view()->width(), 240 * 1.6 + 2 * PeerCursorView::kBleed);
  EXPECT_EQ(QPointF(cursor->pos()) + cursor->view()->tip(), QPointF(110, 70));

  // A move glides there instead of jumping.
  container.notifier(presenceProvider).applyCursor(kRemote, 7, PresencePoint{200, 50}, std::nullopt, 1);
  // Read straight after the move, the point is still the old one. It reaches (210, 70) once the
  // animation has ended.
  EXPECT_EQ(cursor->point(), QPointF(110, 70));
  testing::finishAnimations(*host);
  EXPECT_EQ(cursor->point(), QPointF(210, 70));
}

// Declared ahead because RoomCase takes the fixture in its function, while the fixture needs
// RoomCase complete as its parameter type.
class PeerCursorOverlayRoomTest;

struct RoomCase {
  const char* name;
  std::function<void(PeerCursorOverlayRoomTest&)> setUp;
};
// Lets GoogleTest print the case's name instead of the raw bytes of the struct.
void PrintTo(const RoomCase& c, std::ostream* out) { *out << c.name; }

// The lambdas in the case list stand outside the class, so the protected helpers they call are
// made public here.
class PeerCursorOverlayRoomTest : public PeerCursorOverlayTest, public ::testing::WithParamInterface<RoomCase> {
 public:
  using PeerCursorOverlayTest::container;
  using PeerCursorOverlayTest::feedPeers;
  using PeerCursorOverlayTest::joinTeam;
  using PeerCursorOverlayTest::peerAt;
};

// The state is prepared before the overlay exists, so this checks what it does on creation. Hidden
// layers cannot take the mouse, and without a tick an idle overlay causes no wakeups.
TEST_P(PeerCursorOverlayRoomTest, WithoutAPointerToShowTheOverlayTakesNoRoomAndNoTick) {
  GetParam().setUp(*this);
  showOverlay();
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_TRUE(overlay->hoverLayer()->isHidden());
  EXPECT_TRUE(overlay->cursors().empty());
  EXPECT_FALSE(overlay->isTicking());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeerCursorOverlayRoomTest,
    ::testing::Values(
        RoomCase{"NoActiveSpace", [](PeerCursorOverlayRoomTest&) {}},
        RoomCase{"PersonalSpace",
                 [](PeerCursorOverlayRoomTest& t) {
                   // This space has a remote id, and a peer with a pointer on "doc" is fed as
                   // well, which leaves the personal flag as the reason to show nothing.
                   spacesBox().put(Space({.id = "personal", .name = "Personal", .isPersonal = true,
                                          .createdAt = DateTime(), .members = {}, .remoteId = std::string("r1")}));
                   t.container.notifier(currentSpaceIdProvider).selectSpace("personal");
                   t.feedPeers({t.peerAt(7, "u-ada", "Ada", "doc", PresencePoint{1, 1})});
                 }},
        RoomCase{"NoPeer", [](PeerCursorOverlayRoomTest& t) { t.joinTeam(); }},
        RoomCase{"PeerOnAnotherDocument",
                 [](PeerCursorOverlayRoomTest& t) {
                   t.joinTeam();
                   t.feedPeers({t.peerAt(7, "u-ada", "Ada", "other", PresencePoint{1, 1})});
                 }},
        RoomCase{"PeerWithoutPointer",
                 [](PeerCursorOverlayRoomTest& t) {
                   t.joinTeam();
                   // The peer is on the right document but has no cursor point, so there is
                   // nothing to draw.
                   t.feedPeers({t.peerAt(7, "u-ada", "Ada", "doc", std::nullopt)});
                 }}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
