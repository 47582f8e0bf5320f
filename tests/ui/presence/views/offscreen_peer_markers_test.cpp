/*
 * Covers the markers that stand for peers' pointers outside the visible part of a board, first as
 * plain geometry, then as a widget layer. The geometry follows the line from the centre of the
 * visible area to the pointer and places the marker where that line leaves the view, kept 24 px
 * off the borders. The layer takes peers from the presence state, filters them by document and
 * visibility, and keeps a marker for as long as its client needs one. A tap hands back the peer's
 * point on the board.
 */
#include "app/ui/presence/views/offscreen_peer_markers.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/model/colours/member_color.h"
#include "app/ui/presence/views/offscreen_peer_geometry.h"
#include "app/ui/presence/views/offscreen_peer_marker.h"
#include "tests/ui/presence/views/presence_views_fixture.h"

namespace velmora {
namespace {

// The view and border fields are in view pixels, visible and cursor in board coordinates. The two
// scales differ when the view is zoomed.
struct BorderCase {
  const char* what;
  QSizeF view;
  QRectF visible;
  QPointF cursor;
  MarkerEdge edge;
  QPointF border;
};

TEST(OffscreenPeerGeometryTest, TheMarkerSitsWhereTheLineToThePointerLeavesTheViewKeptOffTheCorners) {
  const QRectF screen(0, 0, 800, 600);
  // In the first row the pointer is 50 left of and 5300 above the centre (400, 300), and the top
  // is 300 away, so x = 400 - 50 × 300 / 5300, about 397.2, and y is held at 24. On the diagonal,
  // offsets of 800 and 600 reach the side and the bottom together, and the side wins. A 40 px wide
  // view has an upper limit of 40 - 24 = 16, below the lower limit of 24, and the lower one wins
  // even on the right.
  const BorderCase cases[] = {
      {"far up, slightly left", {800, 600}, screen, {350, -5000}, MarkerEdge::top, {400 - 50 * 300.0 / 5300, 24}},
      {"straight right", {800, 600}, screen, {2000, 300}, MarkerEdge::right, {776, 300}},
      {"straight left", {800, 600}, screen, {-10, 300}, MarkerEdge::left, {24, 300}},
      {"below, the view zoomed in twice", {800, 600}, QRectF(100, 100, 400, 300), {300, 1000}, MarkerEdge::bottom,
       {400, 576}},
      {"on the diagonal: a side edge", {800, 600}, screen, {-400, 600 + 300}, MarkerEdge::left, {24, 576}},
      {"a 40 px wide view, left", {40, 600}, QRectF(0, 0, 40, 600), {-100, 300}, MarkerEdge::left, {24, 300}},
      {"a 40 px wide view, right", {40, 600}, QRectF(0, 0, 40, 600), {500, 300}, MarkerEdge::right, {24, 300}},
      {"a view lower than 48 px", {800, 30}, QRectF(0, 0, 800, 30), {400, -90}, MarkerEdge::top, {400, 24}},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(markerEdge(c.visible, c.cursor), c.edge);
    const QPointF border = markerBorderPosition(c.view, c.visible, c.cursor);
    EXPECT_NEAR(border.x(), c.border.x(), 1e-6);
    EXPECT_NEAR(border.y(), c.border.y(), 1e-6);
  }
}

TEST(OffscreenPeerGeometryTest, TheRightAndBottomBordersAreOutside) {
  // The area is half open: x runs from 100 up to but not including 300, y from 50 up to 150.
  // QRectF::contains would count the far borders as inside.
  const QRectF visible(100, 50, 200, 100);
  EXPECT_TRUE(isInsideVisibleArea(visible, {100, 50}));
  EXPECT_TRUE(isInsideVisibleArea(visible, {299.5, 149.5}));
  EXPECT_FALSE(isInsideVisibleArea(visible, {300, 80}));
  EXPECT_FALSE(isInsideVisibleArea(visible, {150, 150}));
  EXPECT_FALSE(isInsideVisibleArea(visible, {99.9, 80}));
}

class OffscreenPeerMarkersTest : public testing::PresenceViewsTest {
 protected:
  // The visible area is reported as the view itself, so board points equal view pixels in these
  // tests. The host is shown only after the layer exists.
  OffscreenPeerMarkers& layer() {
    markers = new OffscreenPeerMarkers(
        container, "board-1", [](QSizeF size) { return QRectF(QPointF(), size); },
        [this](QPointF point) { tapped.push_back(point); }, &host);
    showHost();
    return *markers;
  }

  OffscreenPeerMarkers* markers = nullptr;
  std::vector<QPointF> tapped;
};

TEST_F(OffscreenPeerMarkersTest, OnlyPointersOutsideTheViewGetAMarkerOnTheirEdgeAndATapHandsTheirPointOver) {
  OffscreenPeerMarkers& l = layer();
  peers({testing::peerAt(1, "u1", "Grace Hopper", "board-1", PresencePoint{400, 300}),
         testing::peerAt(2, "u2", "Ada Lovelace", "board-1", PresencePoint{2000, 300}),
         testing::peerAt(3, "u3", "Alan Turing", "board-1"),
         testing::peerAt(4, "u4", "Edsger Dijkstra", "board-2", PresencePoint{-500, 300})});
  ASSERT_EQ(l.markers().size(), 1u) << "inside, without a pointer and on another document: no marker";
  OffscreenPeerMarker* marker = l.markers()[0];
  EXPECT_EQ(marker->inputs().firstName, "Ada");
  EXPECT_EQ(marker->inputs().edge, MarkerEdge::right);
  // QRect::right() is left + width - 1, hence the + 1. The marker's outer side lies 8 px inside
  // the 800 px wide view.
  EXPECT_EQ(marker->geometry().right() + 1, 800 - 8);
  // Widget geometry is in whole pixels, so the centre may miss 300 by one.
  EXPECT_NEAR(marker->geometry().center().y(), 300, 1);
  EXPECT_EQ(marker->cursor().shape(), Qt::PointingHandCursor);

  // The member's colour, with square corners toward the right edge and round ones inward.
  const QColor color = memberColor(team(), "u2");
  const QImage picture = marker->grab().toImage();
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, 0), color);
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), color);
  EXPECT_NE(picture.pixelColor(0, 0), color);
  // Four pixels in from the left at mid height is already filled, so the differing corner pixel
  // comes from the rounding and not from an empty left side.
  EXPECT_EQ(picture.pixelColor(4, picture.height() / 2), color);

  // The layer takes the pointer only over its markers.
  EXPECT_TRUE(l.isVisible());
  EXPECT_TRUE(l.mask().contains(marker->geometry().center()));
  // The middle of the view stays outside the mask, so clicks there go to what lies beneath the
  // layer.
  EXPECT_FALSE(l.mask().contains(QPoint(400, 300)));

  QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());
  ASSERT_EQ(tapped.size(), 1u);
  // The tap gives the peer's real position, not the border point at which the marker was drawn.
  EXPECT_EQ(tapped[0], QPointF(2000, 300));
}

TEST_F(OffscreenPeerMarkersTest, TheMarkersFollowThePointersAndGoWithThemOrWithTheTeamSpace) {
  OffscreenPeerMarkers& l = layer();
  peers({testing::peerAt(2, "u2", "Ada", "board-1", PresencePoint{350, -5000})});
  ASSERT_EQ(l.markers().size(), 1u);
  OffscreenPeerMarker* marker = l.markers()[0];
  EXPECT_EQ(marker->inputs().edge, MarkerEdge::top);
  EXPECT_EQ(marker->y(), 8);
  EXPECT_EQ(marker->inputs().firstName, "Ada") << "a name without a blank is the first name";

  peers({testing::peerAt(2, "u2", "Ada", "board-1", PresencePoint{400, 5000})});
  ASSERT_EQ(l.markers().size(), 1u);
  // Compares addresses: the widget moves from the top edge to the bottom one instead of being
  // replaced.
  EXPECT_EQ(l.markers()[0], marker) << "the same client keeps its marker";
  EXPECT_EQ(marker->inputs().edge, MarkerEdge::bottom);
  EXPECT_EQ(marker->geometry().bottom() + 1, 600 - 8);

  useSpace("personal");
  // Lets the work posted by the space change run before the layer is checked. The old marker
  // pointer is not used after this.
  QApplication::processEvents();
  EXPECT_TRUE(l.markers().empty());
  EXPECT_FALSE(l.isVisible()) << "in the personal space the layer is gone";

  useSpace("team");
  QApplication::processEvents();
  // No peers were fed again, so the marker comes back from presence that outlived the change of
  // space.
  EXPECT_EQ(l.markers().size(), 1u);
  peers({testing::peerAt(2, "u2", "Ada", "board-1", PresencePoint{400, 300})});
  // The peer is still there, but its pointer is now inside the view; with no markers left the
  // layer hides.
  EXPECT_TRUE(l.markers().empty());
  EXPECT_FALSE(l.isVisible());
}

}  // namespace
}  // namespace velmora
