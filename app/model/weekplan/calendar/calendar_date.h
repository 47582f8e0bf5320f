#pragma once

#include <compare>
#include <cstdint>

#include "app/data/records/date_time.h"

namespace velmora {

// A day of the local calendar. Day steps count these dates, never 24-hour spans, so a week
// across a daylight-saving change still has seven days at the same wall-clock times.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;

  auto operator<=>(const CalendarDate&) const = default;
};

// The local date of a date-time (a UTC-marked value is read in the local zone).
CalendarDate localDateOf(const DateTime& dateTime);

// 1 = Monday to 7 = Sunday.
int weekdayOf(CalendarDate date);

CalendarDate addCalendarDays(CalendarDate date, std::int64_t days);

// Negative when `to` lies before `from`.
std::int64_t calendarDaysBetween(CalendarDate from, CalendarDate to);

// The local date-time of that date at the given wall-clock time.
DateTime atLocalTime(CalendarDate date, int hour, int minute, int second = 0,
                     int millisecond = 0, int microsecond = 0);

// The same local time of day, `days` calendar days later (earlier when negative).
DateTime shiftByCalendarDays(const DateTime& dateTime, std::int64_t days);

}  // namespace velmora
