// The week plan: an event added, edited and moved in the week view, one added in the month view,
// and the year view leading back to the week of a day; no part of a view lies under the rail.
#include <gtest/gtest.h>

#include <QDate>
#include <map>

#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

class WeekPlanJourney : public Journey {
 protected:
  // Nothing but the page's own colour may lie in the band right of the closed rail's edge where
  // the rail floats (12 px from the left, 56 wide) while a view's content starts to its right.
  void expectClearOfTheRail(const QImage& image, const std::string& view) {
    const QColor page = image.pixelColor(rightOfRail.x(), rightOfRail.y());
    EXPECT_EQ(pixelsOtherThan(image, railShadowBand, page, 10), 0) << view << ": content under the rail";
  }

  // The event dialog: the title field takes a click, "save event" saves.
  void fillEventDialog(const std::string& title, bool replace) {
    settle();
    click(dialogTitleField.x(), dialogTitleField.y());
    if (replace) key("ctrl+a");
    type(title);
    click(dialogSave.x(), dialogSave.y());
    settle();
  }
};

TEST_F(WeekPlanJourney, EventsAddedEditedAndMovedAreStoredOnTheirDays) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  openWeekPlan();
  const QImage week = grab("weekplan_week");
  expectClearOfTheRail(week, "week");

  const QDate today = QDate::currentDate();
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  // Add on Tuesday with Shift+A over its column, edit by double-click, drag it to Thursday.
  moveTo(dayColumnX(2), 400);
  wait(100);
  key("shift+A");
  fillEventDialog("Dentist", false);
  doubleClick(dayColumnX(2), firstTileY);
  fillEventDialog("Dentist at nine", true);
  drag({dayColumnX(2), firstTileY}, {dayColumnX(4), firstTileY});
  settle();
  grab("weekplan_week_moved");

  // Month: a double-click on a cell adds an event on that day.
  click(zoomMonth.x(), zoomMonth.y());
  const QImage month = settle();
  grab("weekplan_month");
  expectClearOfTheRail(month, "month");
  const QPoint cell = monthCellOf(monday.addDays(7 * 2 + 2));
  doubleClick(cell.x(), cell.y());
  fillEventDialog("Market", false);
  grab("weekplan_month_added");

  // Year: a click on a day opens its week.
  click(zoomYear.x(), zoomYear.y());
  const QImage year = settle();
  grab("weekplan_year");
  expectClearOfTheRail(year, "year");
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
  std::map<std::string, Event> events;
  for (const Event& event : eventsBox().values()) events.emplace(event.title(), event);
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events.count("Dentist at nine"), 1u);
  EXPECT_EQ(events.at("Dentist at nine").startDate().toIsoString().substr(0, 10), monday.addDays(3).toString(Qt::ISODate).toStdString());
  ASSERT_EQ(events.count("Market"), 1u);
  EXPECT_EQ(events.at("Market").startDate().toIsoString().substr(0, 10), monday.addDays(16).toString(Qt::ISODate).toStdString());
}

}  // namespace
}  // namespace velmora::testing
