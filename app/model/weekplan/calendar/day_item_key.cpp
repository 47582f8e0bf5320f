/*
 * Writes a date's id text into a fixed buffer that snprintf cannot overrun.
 */
#include "app/model/weekplan/calendar/day_item_key.h"

#include <cstdio>

namespace velmora {

std::string dayItemKey(CalendarDate day) {
  char text[32];
  std::snprintf(text, sizeof text, "tag:%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

}  // namespace velmora
