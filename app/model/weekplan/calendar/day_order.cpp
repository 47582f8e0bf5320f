/*
 * Decides which events a day lists and in what order. Membership is tested first, then the members
 * are split into pinned, timed and untimed groups that are sorted apart and joined. The variant
 * for several days buckets events by start date and runs the same ordering on each bucket.
 */
#include "app/model/weekplan/calendar/day_order.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

bool isUntimed(const Event& event) { return !event.startTime().has_value(); }

// Timed before untimed; among the timed ones the "HH:mm" texts compare as they stand.
bool startsEarlier(const Event& a, const Event& b) {
  // Two untimed events compare as equal, neither before the other, which keeps this a valid strict
  // ordering and leaves them in their given order.
  if (!a.startTime() || !b.startTime()) return a.startTime().has_value() && !b.startTime();
  return *a.startTime() < *b.startTime();
}

}  // namespace

bool belongsToDay(const Event& event, CalendarDate day) {
  // The start date of a pinned event plays no part here, only its weekday.
  if (event.isPinned()) return event.pinnedWeekday() && *event.pinnedWeekday() == weekdayOf(day);
  return localDateOf(event.startDate()) == day;
}

std::vector<Event> eventsForDay(const std::vector<Event>& events, CalendarDate day) {
  std::vector<Event> members;
  for (const Event& event : events) {
    if (belongsToDay(event, day)) members.push_back(event);
  }
  return orderDayEvents(members);
}

std::vector<Event> orderUntimedEvents(const std::vector<Event>& events) {
  std::vector<Event> untimed;
  for (const Event& event : events) {
    if (!event.isPinned() && isUntimed(event)) untimed.push_back(event);
  }
  std::stable_sort(untimed.begin(), untimed.end(), [](const Event& a, const Event& b) {
    return a.sortOrder() < b.sortOrder();
  });
  return untimed;
}

std::vector<Event> orderDayEvents(const std::vector<Event>& events) {
  std::vector<Event> pinned;
  std::vector<Event> timed;
  for (const Event& event : events) {
    if (event.isPinned()) {
      pinned.push_back(event);
    } else if (!isUntimed(event)) {
      timed.push_back(event);
    }
  }
  std::stable_sort(pinned.begin(), pinned.end(), startsEarlier);
  std::stable_sort(timed.begin(), timed.end(), startsEarlier);
  std::vector<Event> ordered = std::move(pinned);
  ordered.insert(ordered.end(), timed.begin(), timed.end());
  // The whole list goes in, since orderUntimedEvents leaves out pinned and timed events itself.
  for (Event& event : orderUntimedEvents(events)) ordered.push_back(std::move(event));
  return ordered;
}

std::vector<Event> orderEventsByDay(const std::vector<Event>& events) {
  // The map's keys compare by year, month and day, so walking it yields the dates in ascending
  // order.
  std::map<CalendarDate, std::vector<Event>> byDate;
  for (const Event& event : events) byDate[localDateOf(event.startDate())].push_back(event);
  std::vector<Event> ordered;
  for (const auto& [date, group] : byDate) {
    for (Event& event : orderDayEvents(group)) ordered.push_back(std::move(event));
  }
  return ordered;
}

}  // namespace velmora
