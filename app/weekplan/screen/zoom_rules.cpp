/*
 * Works out zoom levels, dates and layout counts from plain values; only ZoomScrollGesture keeps
 * state between calls.
 */
#include "app/weekplan/screen/zoom_rules.h"

#include <algorithm>
#include <cmath>

namespace velmora {

CalendarZoom clampedZoom(int index) { return static_cast<CalendarZoom>(std::clamp(index, 0, 2)); }

CalendarDate focusedMonthOfWeek(const DateTime& weekStart) {
  // The week of Monday 30 March 2026 has its Thursday on 2 April, so it counts as April.
  const CalendarDate thursday = addCalendarDays(localDateOf(weekStart), 3);
  return {thursday.year, thursday.month, 1};
}

CalendarDate addCalendarMonths(CalendarDate month, int months) {
  const int total = month.year * 12 + (month.month - 1) + months;
  // Division truncates towards zero, so a negative total is shifted to round down: −1 gives year
  // −1, month 12. December 2026 plus 1 is 24324, which gives January 2027.
  const int year = total >= 0 ? total / 12 : (total - 11) / 12;
  return {year, total - year * 12 + 1, 1};
}

std::array<CalendarDate, 42> monthGridDates(CalendarDate month) {
  const CalendarDate start = mondayOf(CalendarDate{month.year, month.month, 1});
  std::array<CalendarDate, 42> dates{};
  for (int i = 0; i < 42; ++i) dates[static_cast<std::size_t>(i)] = addCalendarDays(start, i);
  return dates;
}

std::string calendarViewKey(CalendarZoom zoom, CalendarDate focusedMonth) {
  switch (zoom) {
    case CalendarZoom::week:
      return "week";
    case CalendarZoom::month:
      return "month-" + std::to_string(focusedMonth.year) + "-" + std::to_string(focusedMonth.month);
    case CalendarZoom::year:
      break;
  }
  return "year-" + std::to_string(focusedMonth.year);
}

int monthCellRows(int height) {
  // A height of 100 leaves 78 / 18 = 4.33, so 4 lines.
  return std::clamp(static_cast<int>(std::floor((height - 22) / 18.0)), 0, 10);
}

int yearViewColumns(int width) { return width > 900 ? 4 : 3; }

std::optional<CalendarZoom> ZoomScrollGesture::scroll(double delta, CalendarZoom zoom, const DateTime& now) {
  // Added before the lock is checked, so movement during the lock still counts afterwards.
  sum_ += delta;
  if (now.microsecondsSinceEpoch() - lastZoomChange_.microsecondsSinceEpoch() < kLockMicroseconds) return std::nullopt;
  if (std::abs(sum_) < kThreshold) return std::nullopt;
  const int step = sum_ > 0 ? 1 : -1;
  // Cleared, not lowered by 40: a sum of 100 makes one step, not two.
  sum_ = 0;
  const CalendarZoom next = clampedZoom(static_cast<int>(zoom) + step);
  if (next == zoom) return std::nullopt;
  lastZoomChange_ = now;
  return next;
}

}  // namespace velmora
