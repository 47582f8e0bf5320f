/*
 * Does day arithmetic by going from a date-time to local calendar fields, from those to a
 * std::chrono day count, and back again. The local zone matters only on the way in and on the way
 * out; the steps between work on bare dates.
 */
#include "app/model/weekplan/calendar/calendar_date.h"

#include <chrono>

namespace velmora {
namespace {

// The sys_days here is only a day counter for the local date, not a UTC instant, so no zone offset
// may be mixed in.
std::chrono::sys_days toSysDays(CalendarDate date) {
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

CalendarDate fromSysDays(std::chrono::sys_days days) {
  const std::chrono::year_month_day ymd{days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

CalendarDate localDateOf(const DateTime& dateTime) {
  const DateTimeFields f = dateTime.toLocal().fields();
  return {f.year, f.month, f.day};
}

int weekdayOf(CalendarDate date) {
  // iso_encoding gives Sunday as 7, where c_encoding would give 0.
  return static_cast<int>(std::chrono::weekday{toSysDays(date)}.iso_encoding());
}

CalendarDate addCalendarDays(CalendarDate date, std::int64_t days) {
  return fromSysDays(toSysDays(date) + std::chrono::days{days});
}

std::int64_t calendarDaysBetween(CalendarDate from, CalendarDate to) {
  return (toSysDays(to) - toSysDays(from)).count();
}

DateTime atLocalTime(CalendarDate date, int hour, int minute, int second, int millisecond,
                     int microsecond) {
  return DateTime::local({.year = date.year,
                          .month = date.month,
                          .day = date.day,
                          .hour = hour,
                          .minute = minute,
                          .second = second,
                          .millisecond = millisecond,
                          .microsecond = microsecond});
}

DateTime shiftByCalendarDays(const DateTime& dateTime, std::int64_t days) {
  // The time of day is carried over as fields: 09:30 plus one day is 09:30 on the next date, even
  // if a day between lasts 23 hours.
  const DateTimeFields f = dateTime.toLocal().fields();
  return atLocalTime(addCalendarDays({f.year, f.month, f.day}, days), f.hour, f.minute, f.second,
                     f.millisecond, f.microsecond);
}

}  // namespace velmora
