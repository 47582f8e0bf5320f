#pragma once

#include <array>
#include <optional>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/model/weekplan/calendar/calendar_date.h"
// The zoom that another screen asked for, which the plan takes up.
#include "app/model/weekplan/calendar/pending_calendar_zoom.h"

namespace velmora {

// The spans the week plan shows, narrowest first; the index orders the zoom steps.
enum class CalendarZoom { week = 0, month = 1, year = 2 };

// The Monday on or before the date.
CalendarDate mondayOf(CalendarDate date);
// Local midnight of the Monday on or before the moment's local date.
DateTime mondayOf(const DateTime& moment);

// The seven dates shown from the week start, Monday to Sunday, counted as calendar days so a
// daylight-saving change in the week moves no column off its date.
std::array<CalendarDate, 7> weekDates(const DateTime& weekStart);

// Local midnight of the moment's date.
DateTime localMidnightOf(const DateTime& moment);

// The first day of the week grid; the plan opens on the current week.
inline const StateProvider<DateTime> weekStartProvider{[](Ref&) { return mondayOf(DateTime::now()); }};

}  // namespace velmora
