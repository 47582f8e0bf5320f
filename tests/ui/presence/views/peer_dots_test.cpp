/*
 * Tests the small row of coloured dots that shows which members are on one item, here a day in a
 * header row. The tests feed peers into the shared presence state and read back the dots' colours,
 * names, size and painted pixels. Clients are merged by user id, and the row shows at most three
 * dots while the names list everyone. The remaining tests cover the delayed tooltip and the layout
 * room the dots take or give up.
 */
#include "app/ui/presence/views/peer_dots.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QEnterEvent>
#include <QToolTip>

#include "app/model/colours/member_color.h"
#include "app/ui/theme/application_theme.h"
#include "tests/ui/presence/views/presence_views_fixture.h"

namespace velmora {
namespace {

// The host comes from the base fixture and owns the row, so a test calls dotsInRow() once, before
// it touches `dots`.
class PeerDotsTest : public testing::PresenceViewsTest {
 protected:
  // The dots between a label and a button, as a header row holds them.
  PeerDots& dotsInRow() {
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new QLabel("Mon 9"));
    dots = new PeerDots(container, "tag:2026-03-09", &host);
    row->addWidget(dots);
    row->addWidget(new QLabel("+"));
    showHost();
    return *dots;
  }

  PeerDots* dots = nullptr;
};

// The first dot takes 9 px and each further one adds 6, so three need 9 + 6 + 6 = 21. Zero is a
// case of its own and gives 0.
TEST(PeerDotsWidthTest, DotsOverlapAtSixPixelSteps) {
  EXPECT_EQ(peerDotsWidth(0), 0);
  EXPECT_EQ(peerDotsWidth(1), 9);
  EXPECT_EQ(peerDotsWidth(2), 15);
  EXPECT_EQ(peerDotsWidth(3), 21);
}

// Feeding peers replaces the whole presence state, so the cases do not add up and their order
// matters only for the checks after the loop, which look at the last one.
TEST_F(PeerDotsTest, OneDotPerMemberOnTheItemAndAtMostThree) {
  PeerDots& d = dotsInRow();
  struct Case {
    const char* what;
    std::vector<PeerPresence> peers;
    std::size_t dots;
    QStringList names;
  };
  using testing::peerAt;
  const std::string day = "tag:2026-03-09";
  const Case cases[] = {
      {"two clients of one member", {peerAt(1, "u1", "Ada Lovelace", day), peerAt(2, "u1", "Ada Lovelace", day)}, 1,
       {"Ada"}},
      {"another item does not count",
       {peerAt(1, "u1", "Ada Lovelace", day), peerAt(2, "u2", "Grace Hopper", "tag:2026-03-10")}, 1, {"Ada"}},
      {"five members, one of them twice",
       {peerAt(1, "u1", "Ada Lovelace", day), peerAt(2, "u2", "Grace Hopper", day), peerAt(3, "u1", "Ada Lovelace", day),
        peerAt(4, "u3", "Alan Turing", day), peerAt(5, "u4", "Edsger Dijkstra", day), peerAt(6, "u5", "Barbara", day)},
       3, {"Ada", "Grace", "Alan", "Edsger", "Barbara"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peers(c.peers);
    // Stops the test on a wrong count, because the colours are indexed further down.
    ASSERT_EQ(d.dotColors().size(), c.dots);
    EXPECT_EQ(d.names(), c.names);
    EXPECT_EQ(d.size(), QSize(peerDotsWidth(static_cast<int>(c.dots)), 9));
    EXPECT_TRUE(d.isVisible());
  }
  // The third client is Ada's second one and gets no dot, so the third dot belongs to the fourth
  // client, "u3".
  EXPECT_EQ(d.dotColors()[2], memberColor(team(), "u3"));
  EXPECT_EQ(d.tooltipText(), "Ada, Grace, Alan, Edsger, Barbara");

  // The first dot lies on top; each has a ring in the surface colour.
  const QImage picture = d.grab().toImage();
  // The dots start at x = 0, 6 and 12, so x = 4 and x = 16 are the middles of the first and third.
  // At x = 8 the first dot's right edge lies over the second dot, which begins at 6.
  EXPECT_EQ(picture.pixelColor(4, 4), memberColor(team(), "u1"));
  EXPECT_EQ(picture.pixelColor(16, 4), memberColor(team(), "u3"));
  const QColor ring = picture.pixelColor(8, 4);
  const QColor surface = paletteOf().preset.surface;
  // Adds up the differences of the three channels and allows 24, since an edge pixel can be
  // blended with its neighbours.
  EXPECT_LE(std::abs(ring.red() - surface.red()) + std::abs(ring.green() - surface.green()) +
                std::abs(ring.blue() - surface.blue()),
            24)
      << "the first dot's ring cuts it off the second";
}

TEST_F(PeerDotsTest, TheNamesShowOnlyAfterThePointerRestedOnTheDots) {
  PeerDots& d = dotsInRow();
  const std::string day = "tag:2026-03-09";
  std::vector<PeerPresence> five;
  for (const char* name : {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Edsger Dijkstra", "Barbara Liskov"}) {
    // The full name doubles as user id, which makes five different members, and the growing list
    // gives them the client ids 1 to 5.
    five.push_back(testing::peerAt(static_cast<std::int64_t>(five.size() + 1), name, name, day));
  }
  peers(five);
  // The tooltip is shared by the whole application, so one left from before would spoil the check
  // that nothing shows yet.
  QToolTip::hideText();
  QTest::mouseMove(&host, d.geometry().center());
  QApplication::processEvents();
  if (!d.underMouse()) {
    // Offscreen windows of earlier tests can keep Qt's idea of the window under the pointer.
    const QPoint centre = d.rect().center();
    QEnterEvent enter(centre, d.mapTo(&host, centre), d.mapToGlobal(centre));
    QApplication::sendEvent(&d, &enter);
  }
  ASSERT_TRUE(d.restTimer()->isActive()) << "resting on the dots starts the wait";
  EXPECT_EQ(d.restTimer()->interval(), 400);
  EXPECT_FALSE(QToolTip::isVisible());

  // Restarts the running wait with no delay, so the timer fires in the next round of events and
  // the test need not sleep for 400 ms.
  d.restTimer()->start(0);
  QApplication::processEvents();
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Ada, Grace, Alan, Edsger, Barbara");

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&d, &leave);
  EXPECT_FALSE(d.restTimer()->isActive()) << "leaving ends the wait";
  QToolTip::hideText();
}

TEST_F(PeerDotsTest, InThePersonalSpaceOrWithNobodyThereTheDotsTakeNoRoom) {
  // Measures the same row without dots, with equal margins, spacing and labels. Comparing with
  // this width avoids fixed numbers that depend on the font.
  const int withoutDots = [&] {
    QWidget bare;
    auto* row = new QHBoxLayout(&bare);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new QLabel("Mon 9"));
    row->addWidget(new QLabel("+"));
    return row->sizeHint().width();
  }();
  PeerDots& d = dotsInRow();
  EXPECT_FALSE(d.isVisible()) << "nobody there";
  // A hidden widget drops out of the layout together with its spacing, so the widths are equal and
  // not 4 px apart.
  EXPECT_EQ(host.layout()->sizeHint().width(), withoutDots);

  peers({testing::peerAt(1, "u1", "Ada", "tag:2026-03-09")});
  EXPECT_TRUE(d.isVisible());
  // One dot costs the row's spacing of 4 and its own 9 px.
  EXPECT_EQ(host.layout()->sizeHint().width(), withoutDots + 4 + 9);

  // The peer stays in the presence state. Switching the space alone must hide the dots and give
  // the room back.
  useSpace("personal");
  QApplication::processEvents();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(host.layout()->sizeHint().width(), withoutDots);
}

}  // namespace
}  // namespace velmora
