#pragma once

#include <vector>

#include "app/data/records/event.h"
#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

// Whether the event is listed on the day: an unpinned event on the date of its start, a pinned
// one on every day of its pinned weekday (none: no day).
bool belongsToDay(const Event& event, CalendarDate day);

// The events of the list that belong to the day, in day order.
std::vector<Event> eventsForDay(const std::vector<Event>& events, CalendarDate day);

// Pinned events by start time (untimed ones last), then timed events by start time, then the
// untimed events in their manual order. Every sort is stable.
std::vector<Event> orderDayEvents(const std::vector<Event>& events);

// The unpinned events without a start time, by sortOrder; equal ones keep their order.
std::vector<Event> orderUntimedEvents(const std::vector<Event>& events);

// Grouped by the local date of the start (pinned events too), dates ascending, each group in
// day order.
std::vector<Event> orderEventsByDay(const std::vector<Event>& events);

}  // namespace velmora
