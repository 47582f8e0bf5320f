// The week plan: an event added, edited and moved in the week view, one added in the month view,
// one in a week reached from the year view; all found on their days in the store and again after
// a restart. No part of a view lies under the rail.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <map>
#include <vector>

#include "app/data/records/event.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);

class WeekPlanJourney : public Journey {
 protected:
  // No part of a view reaches under the rail: the band between the rail and the views stays
  // the page's colour down to the window's bottom, and so does the strip below the rail.
  void expectClearOfTheRail(const QImage& image, const std::string& view) {
    const QRect rail = control("sidebarRail").rect;
    const QRect page = control("/home").rect;
    const QColor colour = pageColour(image, page);
    const int bottom = page.bottom() - 10;
    const QRect beside(QPoint(rail.right() + 4, page.top() + 8), QPoint(rail.right() + 11, bottom));
    const QRect below(QPoint(rail.left(), rail.bottom() + 14), QPoint(rail.right() + 10, bottom));
    EXPECT_EQ(pixelsOtherThan(image, beside, colour, 6), 0) << view << ": content beside the rail";
    EXPECT_EQ(pixelsOtherThan(image, below, colour, 6), 0) << view << ": content below the rail";
  }

  // The page's own colour, just above the window's bottom edge in the middle.
  static QColor pageColour(const QImage& image, const QRect& page) {
    return image.pixelColor(page.center().x(), page.bottom() - 6);
  }

  // Where the pointer rests on the page, over no view.
  QPoint offTheViews() {
    const QRect page = control("/home").rect;
    return {page.center().x(), page.bottom() - 6};
  }

  // A day's column of the week view is titled with its weekday and day, "Tue 15".
  Control dayColumn(const QDate& day) { return control(kUsEnglish.toString(day, "ddd d").toStdString()); }

  // A month view's cell is named with its month and day, "December 17".
  Control monthCell(const QDate& day) { return control(kUsEnglish.toString(day, "MMMM d").toStdString()); }

  // The year view's month boxes are named "December 2026". A box's days lie in a grid of seven
  // columns (Monday first) by six rows, 16 px in from its sides and bottom and 39 px from its
  // top, below the month's name.
  QPoint yearDayOf(const QDate& day) {
    const QRect box = control(kUsEnglish.toString(day, "MMMM yyyy").toStdString()).rect;
    const QRect grid = box.adjusted(16, 39, -16, -16);
    const QDate first(day.year(), day.month(), 1);
    const int row = (first.dayOfWeek() - 1 + day.day() - 1) / 7;
    const int column = day.dayOfWeek() - 1;
    return {grid.left() + grid.width() * (2 * column + 1) / 14, grid.top() + grid.height() * (2 * row + 1) / 12};
  }

  // A new event's dialog opens with the title field focused; an opened one's takes a click.
  // "save event" (or "update event") saves.
  void fillEventDialog(const std::string& title, bool replace, const std::string& shot) {
    settle();
    if (replace) {
      click("eventTitle");
      key("ctrl+a");
    } else {
      awaitControl("eventTitle", [](const Control& field) { return field.focused; });
    }
    type(title);
    grab(shot);
    click("saveEvent");
    settle();
  }

  // The rail's calendar opens the sidebar with the views; a slow build shows it after the page
  // first holds still, and the entry is waited for.
  void openView(const std::string& entry) {
    click("Calendar");
    click(entry);
    const QPoint away = offTheViews();
    moveTo(away.x(), away.y());
    settle();
  }

  static std::string storedDay(const Event& event) {
    return QDateTime::fromMSecsSinceEpoch(event.startDate().millisecondsSinceEpoch())
        .date()
        .toString(Qt::ISODate)
        .toStdString();
  }

  // The week view's seven day columns, Monday first, once they are all laid out.
  std::vector<Control> waitForWeekColumns() {
    std::vector<Control> columns;
    waitForScreen([&](const QImage&) {
      columns = controls("dayColumn");
      return columns.size() == 7;
    }, 20000);
    std::sort(columns.begin(), columns.end(), [](const Control& a, const Control& b) { return a.rect.left() < b.rect.left(); });
    return columns;
  }
};

TEST_F(WeekPlanJourney, EventsAddedEditedAndMovedAreStoredOnTheirDays) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  const QDate today = QDate::currentDate();
  const QDate monday = today.addDays(1 - today.dayOfWeek());

  openView("This week");
  const std::vector<Control> days = waitForWeekColumns();
  ASSERT_EQ(days.size(), 7u);
  const QImage week = grab("weekplan_week");
  expectClearOfTheRail(week, "week");
  EXPECT_EQ(days[1].rect, dayColumn(monday.addDays(1)).rect) << "Tuesday is the second column";

  // Shift+A over Tuesday's column adds an event there.
  const Control tuesday = dayColumn(monday.addDays(1));
  moveTo(tuesday.centre().x(), tuesday.centre().y());
  wait(100);
  key("shift+A");
  fillEventDialog("Dentist", false, "weekplan_week_dialog");
  // A double-click on its tile opens it again; a drag takes it to Friday.
  const QPoint tile = control("Dentist", tuesday).centre();
  doubleClick(tile.x(), tile.y());
  fillEventDialog("Dentist at nine", true, "weekplan_week_edit");
  drag(tile, {dayColumn(monday.addDays(4)).centre().x(), tile.y()});
  QPoint away = offTheViews();
  moveTo(away.x(), away.y());
  grab("weekplan_week_moved");

  openView("This month");
  const QImage month = grab("weekplan_month");
  expectClearOfTheRail(month, "month");
  const QPoint cell = monthCell(monday.addDays(3)).centre();
  doubleClick(cell.x(), cell.y());
  fillEventDialog("Market", false, "weekplan_month_dialog");
  moveTo(away.x(), away.y());
  grab("weekplan_month_added");

  openView("Year");
  const QImage year = grab("weekplan_year");
  expectClearOfTheRail(year, "year");
  // A click on the Tuesday two weeks on (or back, near the year's end) opens its week, where
  // Shift+A over Tuesday adds an event.
  const QDate later = monday.addDays(15).year() == today.year() ? monday.addDays(15) : monday.addDays(-13);
  const QPoint yearDay = yearDayOf(later);
  click(yearDay.x(), yearDay.y());
  moveTo(away.x(), away.y());
  ASSERT_EQ(waitForWeekColumns().size(), 7u);
  grab("weekplan_year_to_week");
  const Control laterTuesday = dayColumn(later);
  moveTo(laterTuesday.centre().x(), laterTuesday.centre().y());
  wait(100);
  key("shift+A");
  fillEventDialog("Haircut", false, "weekplan_year_week_dialog");
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
  std::map<std::string, Event> events;
  for (const Event& event : eventsBox().values()) events.emplace(event.title(), event);

  ASSERT_EQ(events.count("Dentist at nine"), 1u);
  EXPECT_EQ(storedDay(events.at("Dentist at nine")), monday.addDays(4).toString(Qt::ISODate).toStdString());
  ASSERT_EQ(events.count("Market"), 1u);
  EXPECT_EQ(storedDay(events.at("Market")), monday.addDays(3).toString(Qt::ISODate).toStdString());
  ASSERT_EQ(events.count("Haircut"), 1u);
  EXPECT_EQ(storedDay(events.at("Haircut")), later.toString(Qt::ISODate).toStdString());
  EXPECT_EQ(events.size(), 3u);
  closeStoredProfile();

  // Started again, this week shows the moved event in Friday's column.
  ASSERT_NO_FATAL_FAILURE(startProgram());
  openView("This week");
  ASSERT_EQ(waitForWeekColumns().size(), 7u);
  const Control friday = dayColumn(monday.addDays(4));
  const Control moved = control("Dentist at nine", friday);
  const QImage again = settle();
  grab("weekplan_after_restart");
  const QColor column = again.pixelColor(friday.rect.left() + 12, friday.rect.center().y());
  EXPECT_GT(pixelsOtherThan(again, moved.shown, column, 30), 20) << "the event is drawn on Friday after a restart";
}

}  // namespace
}  // namespace velmora::testing
