/*
 * Does all week arithmetic on calendar dates and turns the result into a moment at local midnight
 * last, so the time of day never shifts a date.
 */
#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

// Weekdays count from 1 on Monday, so a Sunday goes back 6 days and a Monday none.
CalendarDate mondayOf(CalendarDate date) { return addCalendarDays(date, -(weekdayOf(date) - 1)); }

DateTime mondayOf(const DateTime& moment) { return atLocalTime(mondayOf(localDateOf(moment)), 0, 0); }

DateTime localMidnightOf(const DateTime& moment) { return atLocalTime(localDateOf(moment), 0, 0); }

std::array<CalendarDate, 7> weekDates(const DateTime& weekStart) {
  const CalendarDate first = localDateOf(weekStart);
  std::array<CalendarDate, 7> dates{};
  for (int j = 0; j < 7; ++j) dates[static_cast<std::size_t>(j)] = addCalendarDays(first, j);
  return dates;
}

}  // namespace velmora
