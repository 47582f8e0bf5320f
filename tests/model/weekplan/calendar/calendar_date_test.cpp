#include "app/model/weekplan/calendar/calendar_date.h"

#include <gtest/gtest.h>

#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using testing::LocalZone;

TEST(CalendarDate, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
  struct Case {
    CalendarDate from, to;
    std::int64_t days;
  };
  const Case cases[] = {
      {{2026, 3, 23}, {2026, 3, 30}, 7},    // across the spring change in Europe
      {{2026, 10, 30}, {2026, 10, 23}, -7},
      {{2024, 2, 28}, {2024, 3, 1}, 2},     // leap day
      {{2025, 12, 31}, {2026, 1, 1}, 1},
      {{2026, 5, 5}, {2026, 5, 5}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendarDaysBetween(c.from, c.to), c.days);
    EXPECT_EQ(addCalendarDays(c.from, c.days), c.to);
  }
  EXPECT_EQ(weekdayOf({2026, 12, 16}), 3);  // a Wednesday
  EXPECT_EQ(weekdayOf({2026, 12, 20}), 7);
}

TEST(CalendarDate, DayStepsKeepTheWallClockAcrossDaylightSavingChanges) {
  LocalZone zone("Europe/Berlin");
  // Spring forward on 29 March 2026, fall back on 25 October 2026.
  for (const CalendarDate monday : {CalendarDate{2026, 3, 23}, CalendarDate{2026, 10, 19}}) {
    const DateTime start = atLocalTime(monday, 10, 0);
    const DateTime nextWeek = shiftByCalendarDays(start, 7);
    const DateTimeFields f = nextWeek.fields();
    EXPECT_EQ(localDateOf(nextWeek), addCalendarDays(monday, 7));
    EXPECT_EQ(f.hour, 10);
    EXPECT_EQ(f.minute, 0);
    // Seven 24-hour steps would land an hour off.
    EXPECT_NE(nextWeek.microsecondsSinceEpoch() - start.microsecondsSinceEpoch(),
              7LL * 24 * 3600 * 1'000'000);
    EXPECT_EQ(shiftByCalendarDays(nextWeek, -7), start);
  }
  // A day list built by day steps has one entry per date, even on the 23-hour day.
  CalendarDate day{2026, 3, 28};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(localDateOf(atLocalTime(day, 0, 0)), day);
    day = addCalendarDays(day, 1);
  }
  EXPECT_EQ(day, (CalendarDate{2026, 3, 31}));
}

}  // namespace
}  // namespace velmora
