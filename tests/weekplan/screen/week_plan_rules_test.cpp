// The arithmetic of the week plan screen: week dates, drop positions, deadlines and what the
// event dialog saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/records/task.h"
#include "app/model/weekplan/calendar/day_item_key.h"
#include "app/weekplan/screen/deadline_rules.h"
#include "app/weekplan/screen/drop_rules.h"
#include "app/weekplan/screen/event_dialog_state.h"
#include "app/weekplan/screen/week_navigation.h"
#include "app/weekplan/screen/zoom_rules.h"
#include "tests/model/boards/board_records.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::eventAt;
using testing::LocalZone;

TEST(WeekNavigationTest, WeeksAcrossDaylightSavingChangesKeepSevenConsecutiveDatesFromMonday) {
  // Set before the first date is made, because the local midnights below depend on the zone.
  LocalZone zone("Europe/Berlin");
  // 29 March 2026 (a Sunday) and 25 October 2026 are the changes in Berlin.
  for (const CalendarDate inWeek : {CalendarDate{2026, 3, 29}, CalendarDate{2026, 10, 22}, CalendarDate{2026, 1, 1}}) {
    // The 15:30 shows that mondayOf drops the time of day. 29 March goes back to Monday the 23rd,
    // 22 October to the 19th, and 1 January 2026 to 29 December 2025.
    const DateTime start = mondayOf(atLocalTime(inWeek, 15, 30));
    EXPECT_EQ(start.toLocal().fields().hour, 0);
    EXPECT_EQ(weekdayOf(localDateOf(start)), 1);
    DateTime weekStart = start;
    // Two weeks forward, three back and one forward add up to zero, so weekStart must end at
    // start. From 23 March the first step crosses the lost hour: adding 7 times 24 hours would
    // give 01:00 on 30 March. From 19 October the same sum would give 23:00 on the 25th.
    for (int step : {1, 1, -1, -1, -1, 1}) {
      weekStart = shiftByCalendarDays(weekStart, 7 * step);
      const std::array<CalendarDate, 7> dates = weekDates(weekStart);
      for (std::size_t j = 0; j < dates.size(); ++j) {
        // Weekdays count from 1 for Monday to 7 for Sunday, hence the index plus one.
        EXPECT_EQ(weekdayOf(dates[j]), static_cast<int>(j) + 1);
        if (j > 0) {
          EXPECT_EQ(calendarDaysBetween(dates[j - 1], dates[j]), 1);
        }
      }
      EXPECT_EQ(weekStart.toLocal().fields().hour, 0) << "the week start stays at midnight";
    }
    EXPECT_EQ(weekStart, start);
  }
  // A Thursday goes back three days, here over the turn of the year, while a Monday is its own
  // week start.
  EXPECT_EQ(mondayOf(CalendarDate{2026, 1, 1}), (CalendarDate{2025, 12, 29}));
  EXPECT_EQ(mondayOf(CalendarDate{2025, 12, 29}), (CalendarDate{2025, 12, 29}));
}

TEST(DayItemKeyTest, NamesTheDayWithAPaddedYearMonthAndDay) {
  EXPECT_EQ(dayItemKey({2026, 3, 9}), "tag:2026-03-09");
  // A year below 1000 is filled up to four digits, which keeps the keys the same length and their
  // text order the date order.
  EXPECT_EQ(dayItemKey({999, 12, 31}), "tag:0999-12-31");
}

TEST(DropRulesTest, CountsTilesWhoseCentreWithoutTheOpenGapsLiesLessThanTwentyPixelsBelowTheTop) {
  // Three tiles with centres at 100, 160 and 220; the second one has an open 50 px gap above it,
  // so it is judged at 110 and the third at 170.
  const std::vector<DropProbe> probes = {{0, 100.0}, {50, 160.0}, {0, 220.0}};
  struct Case {
    double top;
    int index;
  } cases[] = {
      {100 - 15, 1},  // 15 px above a centre: below that tile
      {100 - 25, 0},  // 25 px above it: above that tile
      {110 - 19, 2},  // the gap is taken off the second tile
      {170 - 21, 2},
      {170 - 19, 3},
      {-500, 0},
  };
  // A tile counts when its centre, less the gaps open above it, is under top + 20. At top 91 the
  // limit is 111, which takes in 100 and 110 but not 170, so the index is 2. With the gap left in,
  // the second tile would be judged at 160 and the index would be 1, so an open gap would
  // influence its own position.
  for (const Case& c : cases) EXPECT_EQ(computeDropIndex(probes, c.top), c.index) << "top " << c.top;
  EXPECT_EQ(computeDropIndex({{0, std::nullopt}, {0, 40.0}}, 100), 1) << "a tile not laid out does not count";
}

TEST(DropRulesTest, TheDropLandsAmongTheUntimedEventsAndTheGapOfATimedEventStandsAtItsTime) {
  const CalendarDate day{2026, 12, 14};
  const Event timed = eventAt("t", day, 9, 0, "09:00");
  const Event pinned = eventAt("p", day, 8, 0).copyWith({.isPinned = true, .pinnedWeekday = 1});
  const Event a = eventAt("a", day, 10, 0, std::nullopt, 1);
  const Event b = eventAt("b", day, 10, 0, std::nullopt, 2);
  const Event c = eventAt("c", day, 10, 0, std::nullopt, 3);
  const std::vector<Event> column = {pinned, timed, a, b, c};  // day order
  const Event incoming = eventAt("x", {2026, 12, 15}, 10, 0);
  struct Case {
    std::optional<int> dropIndex;
    int untimed;
  } cases[] = {{std::nullopt, 3}, {0, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {9, 3}};
  // The drop index counts every tile of the column, the result just the untimed ones above it.
  // Index 4 has pinned, timed, a and b above it, which makes 2; index 2 has the first two above
  // it, which makes 0. No index at all, or 9 in a column of five, means the end, 3.
  for (const Case& item : cases) {
    EXPECT_EQ(untimedDropIndex(column, {"x"}, item.dropIndex), item.untimed);
    // The gap's slot is counted among all tiles again, and the pinned and the timed event stand
    // first, hence the 2. A pointer at index 0 therefore opens the gap at slot 2, where the event
    // will really land.
    EXPECT_EQ(dropSlotIndex(column, incoming, {"x"}, item.dropIndex), 2 + item.untimed);
  }
  // Dragging b within its column: the others are a and c.
  EXPECT_EQ(untimedDropIndex(column, {"b"}, 3), 1);
  // A single timed event shows its gap where its time lists it, wherever the pointer is.
  const Event lateTimed = eventAt("late", {2026, 12, 15}, 18, 0, "18:00");
  // 18:00 comes after the 09:00 event and before the untimed ones, so the slot is 2 although the
  // pointer asks for 0. The 07:00 event below goes ahead of 09:00 but stays behind the pinned one,
  // which gives 1.
  EXPECT_EQ(dropSlotIndex(column, lateTimed, {"late"}, 0), 2);
  const Event earlyTimed = eventAt("early", {2026, 12, 15}, 7, 0, "07:00");
  EXPECT_EQ(dropSlotIndex(column, earlyTimed, {"early"}, 4), 1);
  // With more than one dragged event the gap follows the pointer again.
  EXPECT_EQ(dropSlotIndex(column, earlyTimed, {"early", "x"}, 4), 4);

  // An empty set falls back to the event's own id. A set with ids is returned as it is, and x is
  // not added to it.
  EXPECT_THAT(draggedIdsFor({}, incoming), ElementsAre("x"));
  EXPECT_THAT(draggedIdsFor({"a", "b"}, incoming), ElementsAre("a", "b"));
}

// Makes a task on board "b" from a test card's fields; what marks it as completed is a completedAt
// time, not a flag.
Task taskDue(std::optional<DateTime> deadline, bool completed = false) {
  Task::Fields fields = testing::card("t", "b", "todo").fields();
  fields.deadline = deadline;
  if (completed) fields.completedAt = DateTime::now();
  return Task(fields);
}

TEST(DeadlineRulesTest, OverdueMeansBeforeTodayAndTodayMeansTodaysDateAtAnyTime) {
  LocalZone zone("America/New_York");
  const CalendarDate today{2026, 3, 8};  // the spring change in New York
  const DateTime now = atLocalTime(today, 14, 0);
  struct Case {
    std::optional<DateTime> deadline;
    bool overdue;
    bool dueToday;
  } cases[] = {
      {atLocalTime({2026, 3, 7}, 23, 59), true, false},
      {atLocalTime(today, 0, 0), false, true},
      {atLocalTime(today, 23, 59), false, true},
      {atLocalTime({2026, 3, 15}, 9, 0), false, false},
      {std::nullopt, false, false},
  };
  // Dates decide, not elapsed time: 23:59 on the 7th is about thirteen hours before now and
  // overdue, while 00:00 today has also passed and is not. A task without a deadline is neither.
  for (const Case& c : cases) {
    EXPECT_EQ(isDeadlineOverdue(c.deadline, now), c.overdue);
    EXPECT_EQ(isDeadlineToday(c.deadline, now), c.dueToday);
  }
  const std::vector<Task> tasks = {taskDue(atLocalTime({2026, 3, 7}, 10, 0)),
                                   taskDue(atLocalTime({2026, 3, 7}, 11, 0), true), taskDue(std::nullopt)};
  EXPECT_EQ(deadlineTasksFor(tasks, {2026, 3, 7}).size(), 1u) << "completed and undated tasks show no card";
  // An overdue task keeps its card on the day it was due and is not carried over to today.
  EXPECT_TRUE(deadlineTasksFor(tasks, today).empty());
}

TEST(EventDialogStateTest, ANewEventStartsAndEndsAtItsDayWithoutTimeAndSavesItsTitleAsTyped) {
  const DateTime day = atLocalTime({2026, 12, 16}, 0, 0);
  // Without an event to edit, the given day fills both ends. It is a DateTime at midnight, but
  // that midnight is not taken for a chosen start time.
  EventDialogState state = initialEventDialogState(std::nullopt, day, DateTime::now());
  EXPECT_EQ(state.startDate, day);
  EXPECT_EQ(state.endDate, day);
  EXPECT_FALSE(state.startTime.has_value());
  EXPECT_EQ(state.colorIndex, 0);

  EXPECT_FALSE(eventFromDialog(state, "", std::nullopt).has_value()) << "an empty title saves nothing";
  // The title is tested for being empty and is not trimmed, so a single space is enough to save.
  // No category has been selected in the state yet, which is why "personal" comes out below.
  const Event blank = *eventFromDialog(state, " ", std::nullopt);
  EXPECT_EQ(blank.title(), " ");
  EXPECT_EQ(blank.category(), "personal");
  EXPECT_FALSE(blank.reminder().has_value()) << "never the text none";
  EXPECT_FALSE(blank.spaceId().has_value());
  EXPECT_EQ(blank.endDate(), blank.startDate());

  const std::vector<Category> categories = {Category({"work", "Work", 3}), Category({"home", "Home", 5})};
  // Takes the first category of the list together with its colour and reports whether it changed
  // the state, so the second call returns false.
  EXPECT_TRUE(selectDefaultCategory(state, categories));
  EXPECT_EQ(state.category, "work");
  EXPECT_EQ(state.colorIndex, 3);
  EXPECT_FALSE(selectDefaultCategory(state, categories)) << "a chosen category stays";
  // The list passed in may still hold the deleted category, which is skipped: without "work" the
  // next one is "home". In the last call "home" is the single entry and is itself skipped, so the
  // state ends with no category instead of a deleted one.
  releaseDeletedCategory(state, "work", categories);
  EXPECT_EQ(state.category, "home");
  releaseDeletedCategory(state, "home", {Category({"home", "Home", 5})});
  EXPECT_FALSE(state.category.has_value());
}

TEST(EventDialogStateTest, AnEditKeepsWhatTheFormDoesNotShowAndAPinnedEventKeepsItsWeekday) {
  Event::Fields f = eventAt("e", {2026, 12, 14}, 9, 0, "09:00").fields();
  f.reminder = "15min";
  f.isPinned = true;
  f.pinnedWeekday = 1;
  f.spaceId = "team";
  f.tags = {"x"};
  f.sortOrder = 4;
  const Event edited(f);
  EventDialogState state = initialEventDialogState(edited, std::nullopt, DateTime::now());
  state.startDate = atLocalTime({2026, 12, 17}, 0, 0);  // a Thursday
  // The edited event is passed in again because its id, tags, space and sort order have to carry
  // over into the result.
  const Event moved = *eventFromDialog(state, "Moved", edited);
  EXPECT_EQ(moved.id(), "e");
  EXPECT_EQ(moved.pinnedWeekday(), 1) << "an already pinned event keeps its weekday";
  EXPECT_EQ(moved.endDate(), edited.endDate()) << "only the start moves";
  EXPECT_EQ(moved.reminder(), "15min");
  EXPECT_EQ(moved.spaceId(), "team");
  EXPECT_THAT(moved.tags(), ElementsAre("x"));
  EXPECT_EQ(moved.sortOrder(), 4);

  // The same event unpinned and without a weekday, so the number checked below can come from
  // nowhere but the dialog's start date.
  Event::Fields loose = f;
  loose.isPinned = false;
  loose.pinnedWeekday.reset();
  const Event unpinned(loose);
  EventDialogState pinning = initialEventDialogState(unpinned, std::nullopt, DateTime::now());
  pinning.isPinned = true;
  pinning.startDate = atLocalTime({2026, 12, 17}, 0, 0);
  // 17 December 2026 is a Thursday, so the result is 4 and not the 1 of the event's old Monday.
  EXPECT_EQ(eventFromDialog(pinning, "Pinned", unpinned)->pinnedWeekday(), 4) << "the weekday of the new start";
  pinning.isPinned = false;
  EXPECT_FALSE(eventFromDialog(pinning, "Loose", unpinned)->pinnedWeekday().has_value());
}

TEST(ZoomRulesTest, MonthStepsMonthGridsAndTheLevelsOfARequest) {
  // The Monday alone does not decide the month: this week has three days in December and four in
  // January and counts as January.
  EXPECT_EQ(focusedMonthOfWeek(atLocalTime({2025, 12, 29}, 0, 0)), (CalendarDate{2026, 1, 1}));
  EXPECT_EQ(focusedMonthOfWeek(atLocalTime({2026, 3, 23}, 0, 0)), (CalendarDate{2026, 3, 1}));
  struct Step {
    CalendarDate from;
    int months;
    CalendarDate to;
  } steps[] = {{{2026, 12, 1}, 1, {2027, 1, 1}}, {{2026, 1, 1}, -1, {2025, 12, 1}},
               {{2026, 6, 1}, 12, {2027, 6, 1}}, {{2026, 6, 1}, -18, {2024, 12, 1}}};
  // Steps carry over the year in both directions: 18 months back from June 2026 is a year to June
  // 2025 and six more months to December 2024.
  for (const Step& step : steps) EXPECT_EQ(addCalendarMonths(step.from, step.months), step.to);

  LocalZone zone("Europe/Berlin");
  // June 2026 starts on a Monday, March 2026 on a Sunday and holds the spring change.
  EXPECT_EQ(monthGridDates({2026, 6, 1}).front(), (CalendarDate{2026, 6, 1}));
  // The grid starts on the Monday on or before the first, so March 2026 is led by six days of
  // February, the 23rd to the 28th. The 42 cells are six full weeks.
  const std::array<CalendarDate, 42> march = monthGridDates({2026, 3, 1});
  EXPECT_EQ(march.front(), (CalendarDate{2026, 2, 23}));
  // The 29th of March has 23 hours in this zone, so the cells must advance by calendar days and
  // not by 24 hours.
  for (std::size_t i = 1; i < march.size(); ++i) EXPECT_EQ(calendarDaysBetween(march[i - 1], march[i]), 1);

  // Numbers beyond either end are held at the nearest level.
  EXPECT_EQ(clampedZoom(7), CalendarZoom::year);
  EXPECT_EQ(clampedZoom(-3), CalendarZoom::week);
  EXPECT_EQ(clampedZoom(1), CalendarZoom::month);
  EXPECT_EQ(calendarViewKey(CalendarZoom::month, {2026, 3, 1}), "month-2026-3");
  // The year's key leaves out the month, so moving between months of one year keeps the key.
  EXPECT_EQ(calendarViewKey(CalendarZoom::year, {2026, 3, 1}), "year-2026");
  // The heights fit 22 px plus 18 px a row: 39 leaves 17 px and no row, 40 is exactly one row, 58
  // two. 1000 px would hold 54 rows, so the 10 is an upper limit.
  for (const auto& [height, rows] : std::vector<std::pair<int, int>>{{22, 0}, {39, 0}, {40, 1}, {58, 2}, {1000, 10}}) {
    EXPECT_EQ(monthCellRows(height), rows) << height;
  }
  EXPECT_EQ(yearViewColumns(900), 3);
  EXPECT_EQ(yearViewColumns(901), 4);
}

TEST(ZoomRulesTest, TheScrollGestureSwitchesPerFortyAtMostOncePerThreeHundredFiftyMilliseconds) {
  ZoomScrollGesture gesture;
  const DateTime start = atLocalTime({2026, 12, 16}, 12, 0);
  // The gesture is told the time with every call, so its lock is tested without waiting.
  // Milliseconds times 1000 are the microseconds DateTime takes.
  auto at = [&](int ms) { return DateTime::fromMicrosecondsSinceEpoch(start.microsecondsSinceEpoch() + ms * 1000); };
  EXPECT_FALSE(gesture.scroll(-60, CalendarZoom::week, at(0))) << "up from the week: nothing";
  EXPECT_EQ(gesture.sum(), 0) << "the sum restarts at the first level too";
  EXPECT_FALSE(gesture.scroll(30, CalendarZoom::week, at(10)));
  // 30 and 10 make exactly 40, which is already enough. The switch at 20 ms starts the lock, which
  // lasts until 370 ms.
  EXPECT_EQ(gesture.scroll(10, CalendarZoom::week, at(20)), CalendarZoom::month);
  EXPECT_FALSE(gesture.scroll(60, CalendarZoom::month, at(200)));
  EXPECT_EQ(gesture.sum(), 60) << "locked, but the sum keeps growing";
  // 360 ms after the last switch the lock is over, and 0.5 suffices because it is added to the 60
  // gathered meanwhile.
  EXPECT_EQ(gesture.scroll(0.5, CalendarZoom::month, at(380)), CalendarZoom::year);
  // The lock has expired and 80 is enough, but there is no level after the year. The sum is
  // cleared all the same, so nothing left over counts against a turn back.
  EXPECT_FALSE(gesture.scroll(80, CalendarZoom::year, at(800)));
  EXPECT_EQ(gesture.sum(), 0);
}

}  // namespace
}  // namespace velmora
