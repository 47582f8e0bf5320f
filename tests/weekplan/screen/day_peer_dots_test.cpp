/*
 * Checks the dots that show which members are on a day, in the day column's header and in the
 * month's cells. Each test feeds the same presences into the container and reads the dots'
 * visibility and geometry from the built views. The active space decides whether there are dots at
 * all, so the fixture starts in a team space and one test switches to the personal one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/model/colours/member_color.h"
#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/widgets/add_button.h"
#include "app/weekplan/screen/views/day_column.h"
#include "app/weekplan/screen/views/day_column_header.h"
#include "app/weekplan/screen/views/month_day_cell.h"
#include "app/weekplan/screen/views/month_view.h"
#include "tests/support/screenshot.h"
#include "tests/ui/presence/views/presence_views_fixture.h"

namespace velmora {
namespace {

// A day column and a month on a real profile, in a team space or the personal one as the test
// sets it, with members' presence fed in as the live connection delivers it.
class DayPeerDotsTest : public testing::ProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }
  void SetUp() override {
    ProfileTest::SetUp();
    // Comes before the set() below, so the container already follows the test's active space when
    // the team is chosen.
    testing::followTestActiveSpace(container);
    container.notifier(testing::testActiveSpace).set(team);
  }
  void fiveMembersOn(const std::string& dayKey) {
    std::vector<PeerPresence> peers;
    std::int64_t client = 1;
    for (const char* name : {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Edsger Dijkstra", "Barbara Liskov"}) {
      peers.push_back(testing::peerAt(client++, name, name, dayKey));
    }
    // Ada is present a second time under another client number. Six presences must still count as
    // five names, since members are counted and not connections.
    peers.push_back(testing::peerAt(client++, "Ada Lovelace", "Ada Lovelace", dayKey));
    testing::feedPeers(container, std::move(peers));
  }

  DayColumn* showColumn() {
    window.resize(240, 400);
    auto* column = new DayColumn(
        container, DayColumnInputs{.day = day, .events = {}, .deadlineTasks = {}, .now = DateTime::now()}, {}, &window);
    column->setGeometry(window.rect());
    window.show();
    return column;
  }

  const CalendarDate day{2026, 3, 9};
  Space team = testing::teamSpace("r1");
  // Declared before the window, so the views inside the window are destroyed before the container
  // they use.
  StateContainer container;
  QWidget window;
};

TEST_F(DayPeerDotsTest, TheDayHeaderShowsThreeDotsOfFiveMembersBetweenItsTextAndTheAddButton) {
  DayColumn* column = showColumn();
  fiveMembersOn("tag:2026-03-09");
  PeerDots* dots = column->peerDots();
  ASSERT_TRUE(dots->isVisible());
  EXPECT_EQ(dots->size(), QSize(21, 9));
  EXPECT_EQ(dots->names().size(), 5);
  DayColumnHeader* header = column->header();
  const QRect box = dots->geometry();
  // QRect::right() is the last column inside the box, hence the extra 1. With a left edge of 180
  // and a width of 21 it is 200, and the button starts at 205.
  EXPECT_EQ(box.right() + 1 + 4, column->addButton()->geometry().left()) << "4 px before the add button";
  EXPECT_NEAR(box.center().y(), header->height() / 2, 1);
  const QImage shot = header->grab().toImage();
  // Samples a point inside the first dot, which has to carry the colour of the first member fed
  // in.
  EXPECT_EQ(shot.pixelColor(box.left() + 4, box.top() + 4), memberColor(team, "Ada Lovelace"));
  testing::saveScreenshot(*column, "day_header_peer_dots");

  // A column moved to another day shows that day's members.
  column->setInputs(DayColumnInputs{.day = {2026, 3, 10}, .events = {}, .deadlineTasks = {}, .now = DateTime::now()});
  EXPECT_FALSE(dots->isVisible());
}

TEST_F(DayPeerDotsTest, AMonthCellPutsTheDotsAtTheEndOfItsNumbersLine) {
  window.resize(700, 600);
  auto* month = new MonthView(container, CalendarDate{2026, 3, 1}, {}, {}, &window);
  month->setGeometry(window.rect());
  window.show();
  QApplication::processEvents();
  fiveMembersOn("tag:2026-03-09");
  MonthDayCell* cell = nullptr;
  for (MonthDayCell* each : month->cells()) {
    if (each->inputs().day == day) cell = each;
  }
  ASSERT_NE(cell, nullptr);
  QApplication::processEvents();
  QWidget* dots = cell->peerDots();
  ASSERT_TRUE(dots->isVisible());
  // Measured from the cell's right edge and top. In a cell 100 px wide the dots start at x = 70,
  // and y is 3 + 6 + 4 = 13, as the halved 9 rounds down to 4.
  EXPECT_EQ(dots->geometry(), QRect(cell->width() - 3 - 6 - 21, 3 + 6 + (18 - 9) / 2, 21, 9));
  // Catches presence leaking into other days: no cell but the one for 9 March may show dots.
  for (MonthDayCell* each : month->cells()) {
    EXPECT_EQ(each->peerDots()->isVisible(), each == cell);
  }
}

TEST_F(DayPeerDotsTest, InThePersonalSpaceTheHeaderHasNoRoomForDots) {
  DayColumn* column = showColumn();
  fiveMembersOn("tag:2026-03-09");
  // Taken while the team space is active, as the width to compare with after the switch.
  const int withDots = column->header()->minimumSizeHint().width();
  container.notifier(testing::testActiveSpace).set(testing::personalTestSpace());
  QApplication::processEvents();
  EXPECT_FALSE(column->peerDots()->isVisible());
  // The presences are still there and only the space has changed, so the header must give back
  // both the 21 px of the dots and their 4 px gap.
  EXPECT_EQ(column->header()->minimumSizeHint().width(), withDots - 21 - 4);
}

}  // namespace
}  // namespace velmora
