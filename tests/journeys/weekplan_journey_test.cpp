// The week plan: an event added, edited and moved in the week view, one added in the month view,
// one in a week reached from the year view; all found on their days in the store and again after
// a restart. No part of a view lies under the rail.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <map>
#include <vector>

#include "app/data/records/event.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class WeekPlanJourney : public Journey {
 protected:
  // The rail floats at 12..68 px from the left, 64..267 px from the top. A view's content that
  // reached under it would cross the band between the rail and x = 80, or the strip below it.
  void expectClearOfTheRail(const QImage& image, const std::string& view) {
    const QColor page = pageColour(image);
    EXPECT_EQ(pixelsOtherThan(image, QRect(71, 60, 8, 650), page, 6), 0) << view << ": content beside the rail";
    EXPECT_EQ(pixelsOtherThan(image, QRect(12, 280, 66, 430), page, 6), 0) << view << ": content below the rail";
  }

  static QColor pageColour(const QImage& image) { return image.pixelColor(640, 713); }

  // The week view's day columns, Monday first, found on a row through them: today's is wider.
  static std::vector<std::pair<int, int>> dayColumns(const QImage& image) {
    std::vector<std::pair<int, int>> columns;
    const QColor page = pageColour(image);
    const int y = 650;
    int start = -1;
    for (int x = 70; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const bool onPage = std::abs(c.red() - page.red()) <= 4 && std::abs(c.green() - page.green()) <= 4 &&
                          std::abs(c.blue() - page.blue()) <= 4;
      if (!onPage && start < 0) start = x;
      if ((onPage || x == image.width() - 1) && start >= 0) {
        if (x - start > 60) columns.emplace_back(start, x - 1);
        start = -1;
      }
    }
    return columns;
  }

  // The month grid: seven columns 168 px apart from x = 83, rows 92 px apart from y = 148; it
  // starts on the Monday of the week of the month's first day.
  static QPoint monthCell(const QDate& shownMonth, const QDate& day, QPoint inCell = {80, 50}) {
    const QDate first(shownMonth.year(), shownMonth.month(), 1);
    const QDate gridStart = first.addDays(1 - first.dayOfWeek());
    const qint64 index = gridStart.daysTo(day);
    return {83 + static_cast<int>(index % 7) * 168 + inCell.x(), 148 + static_cast<int>(index / 7) * 92 + inCell.y()};
  }

  // A new event's dialog opens with the title field focused; an opened one's takes a click.
  // "save event" (or "update event") saves.
  void fillEventDialog(const std::string& title, bool replace, const std::string& shot) {
    settle();
    if (replace) {
      click(titleField.x(), titleField.y());
      key("ctrl+a");
    }
    type(title);
    grab(shot);
    click(saveButton.x(), saveButton.y());
    settle();
  }

  void openView(QPoint entry) {
    // The sidebar with the views opens over the page right of the rail; a slow build shows it
    // after the page first holds still, and a click before that lands on the page.
    const QRect besideTheRail(80, 100, 200, 500);
    const QImage before = grab();
    click(calendarRail.x(), calendarRail.y());
    waitForScreen([&](const QImage& image) { return image.copy(besideTheRail) != before.copy(besideTheRail); }, 20000);
    click(entry.x(), entry.y());
    moveTo(640, 713);
    settle();
  }

  static std::string storedDay(const Event& event) {
    return QDateTime::fromMSecsSinceEpoch(event.startDate().millisecondsSinceEpoch())
        .date()
        .toString(Qt::ISODate)
        .toStdString();
  }

  // A slow build may show the view before its columns are laid out, and hold that picture still
  // for longer than settle looks: wait for the seven columns themselves.
  QImage waitForWeekColumns() {
    return waitForScreen([](const QImage& image) { return dayColumns(image).size() == 7; }, 20000);
  }

  const QPoint calendarRail{39, 179};
  const QPoint weekEntry{89, 213};
  const QPoint monthEntry{92, 248};
  const QPoint yearEntry{69, 283};
  const QPoint saveButton{820, 528};
  const QPoint titleField{615, 218};
  static constexpr int firstTileY = 189;

  // The year view: four months a row, boxes 294 × 191 px from 86,128; a box's days in rows
  // 23 px apart, columns 37.6 px apart, Monday first.
  static QPoint yearDayOf(const QDate& day) {
    const int m = day.month() - 1;
    const QDate first(day.year(), day.month(), 1);
    const int row = (first.dayOfWeek() - 1 + day.day() - 1) / 7;
    return {86 + 294 * (m % 4) + 28 + static_cast<int>(37.6 * (day.dayOfWeek() - 1)), 128 + 191 * (m / 4) + 41 + 23 * row};
  }
};

TEST_F(WeekPlanJourney, EventsAddedEditedAndMovedAreStoredOnTheirDays) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  const QDate today = QDate::currentDate();
  const QDate monday = today.addDays(1 - today.dayOfWeek());

  openView(weekEntry);
  waitForWeekColumns();
  const QImage week = grab("weekplan_week");
  expectClearOfTheRail(week, "week");
  const std::vector<std::pair<int, int>> days = dayColumns(week);
  ASSERT_EQ(days.size(), 7u);
  const auto dayX = [&](int weekday) { return (days[weekday - 1].first + days[weekday - 1].second) / 2; };

  // Shift+A over Tuesday's column adds an event there.
  moveTo(dayX(2), 400);
  wait(100);
  key("shift+A");
  fillEventDialog("Dentist", false, "weekplan_week_dialog");
  // A double-click on its tile opens it again; a drag takes it to Friday.
  doubleClick(dayX(2), firstTileY);
  fillEventDialog("Dentist at nine", true, "weekplan_week_edit");
  drag({dayX(2), firstTileY}, {dayX(5), firstTileY});
  moveTo(640, 713);
  grab("weekplan_week_moved");

  openView(monthEntry);
  const QImage month = grab("weekplan_month");
  expectClearOfTheRail(month, "month");
  const QPoint cell = monthCell(today, monday.addDays(3));
  doubleClick(cell.x(), cell.y());
  fillEventDialog("Market", false, "weekplan_month_dialog");
  moveTo(640, 713);
  grab("weekplan_month_added");

  openView(yearEntry);
  const QImage year = grab("weekplan_year");
  expectClearOfTheRail(year, "year");
  // A click on the Tuesday two weeks on (or back, near the year's end) opens its week, where
  // Shift+A over Tuesday adds an event.
  const QDate later = monday.addDays(15).year() == today.year() ? monday.addDays(15) : monday.addDays(-13);
  const QPoint yearDay = yearDayOf(later);
  click(yearDay.x(), yearDay.y());
  moveTo(640, 713);
  waitForWeekColumns();
  const QImage laterWeek = grab("weekplan_year_to_week");
  const std::vector<std::pair<int, int>> laterDays = dayColumns(laterWeek);
  ASSERT_EQ(laterDays.size(), 7u);
  moveTo((laterDays[1].first + laterDays[1].second) / 2, 400);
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
  openView(weekEntry);
  waitForWeekColumns();
  const QImage again = grab("weekplan_after_restart");
  const std::vector<std::pair<int, int>> daysAgain = dayColumns(again);
  ASSERT_EQ(daysAgain.size(), 7u);
  const QRect fridayTile(daysAgain[4].first + 12, firstTileY - 6, daysAgain[4].second - daysAgain[4].first - 24, 12);
  EXPECT_GT(pixelsOtherThan(again, fridayTile, again.pixelColor(daysAgain[4].first + 12, 400), 30), 20)
      << "the event is on Friday after a restart";
}

}  // namespace
}  // namespace velmora::testing
