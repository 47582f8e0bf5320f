#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/data/records/date_time.h"
#include "app/model/weekplan/calendar/calendar_date.h"
#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

// A requested zoom index as a level: below 0 is the week, above 2 the year.
CalendarZoom clampedZoom(int index);

// The month a week belongs to when the plan zooms out: the month of its Thursday.
CalendarDate focusedMonthOfWeek(const DateTime& weekStart);

// The first of the month `months` months after the month of `month` (the year carries over).
CalendarDate addCalendarMonths(CalendarDate month, int months);

// The 42 consecutive dates of a month grid, from the Monday on or before the first of the month.
std::array<CalendarDate, 42> monthGridDates(CalendarDate month);

// What the body transition is keyed by: "week", "month-2026-3", "year-2026".
std::string calendarViewKey(CalendarZoom zoom, CalendarDate focusedMonth);

// The event lines a month cell of that height has room for: floor((h − 22) / 18), 0 to 10.
int monthCellRows(int height);

// 4 mini months a row above 900 px of width, else 3.
int yearViewColumns(int width);

// Shift + scroll collects the movement (down positive) and zooms one level per 40 of it, at most
// once per 350 ms; the sum restarts after each step, also at the first or last level.
class ZoomScrollGesture {
 public:
  static constexpr double kThreshold = 40;
  static constexpr std::int64_t kLockMicroseconds = 350'000;

  // The new level when this movement changes it.
  std::optional<CalendarZoom> scroll(double delta, CalendarZoom zoom, const DateTime& now);
  double sum() const { return sum_; }

 private:
  double sum_ = 0;
  DateTime lastZoomChange_ = DateTime::local({.year = 2000, .month = 1, .day = 1});
};

}  // namespace velmora
