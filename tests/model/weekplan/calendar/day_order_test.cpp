/*
 * Checks which events a calendar day shows and in which order. One test sorts a single day's
 * events, one picks the events of a day out of a mixed list, and one sorts a list that spans
 * several days. Pinning plays a different part in each: it moves an event to the front of its day,
 * it decides the day by weekday when picking, and it does not change the date when grouping.
 */
#include "app/model/weekplan/calendar/day_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::eventAt;
using testing::idsOf;

constexpr CalendarDate kMonday{2026, 12, 14};
constexpr CalendarDate kWednesday{2026, 12, 16};

Event pinned(Event event, std::optional<std::int64_t> weekday) {
  return event.copyWith({.isPinned = true, .pinnedWeekday = weekday});
}

// The time text decides whether an event counts as timed, not its start: pin-untimed starts at
// 7:00 but comes after pin-18. Equal times and equal sort orders keep the input order, so the sort
// must be stable. The untimed list leaves out pinned events.
TEST(DayOrder, PinnedThenTimedThenUntimedEachInItsOwnOrder) {
  const std::vector<Event> day = {
      eventAt("untimed-2", kMonday, 9, 0, std::nullopt, 2),
      eventAt("timed-8", kMonday, 8, 0, "08:00"),
      pinned(eventAt("pin-untimed", kMonday, 7, 0), 1),
      eventAt("untimed-1", kMonday, 9, 0, std::nullopt, 1),
      pinned(eventAt("pin-18", kMonday, 18, 0, "18:00"), 1),
      eventAt("timed-7a", kMonday, 7, 0, "07:00"),
      eventAt("untimed-1b", kMonday, 9, 0, std::nullopt, 1),  // equal sortOrder keeps order
      eventAt("timed-7b", kMonday, 7, 0, "07:00"),
  };
  EXPECT_THAT(idsOf(orderDayEvents(day)),
              ElementsAre("pin-18", "pin-untimed", "timed-7a", "timed-7b", "timed-8", "untimed-1",
                          "untimed-1b", "untimed-2"));
  EXPECT_THAT(idsOf(orderUntimedEvents(day)), ElementsAre("untimed-1", "untimed-1b", "untimed-2"));
}

TEST(DayOrder, PinnedEventsBelongToTheirWeekdayAndMultiDayEventsToTheirStartDay) {
  Event spanning = eventAt("spanning", kMonday, 10, 0, "10:00");
  // Rebuilds the event from its fields with an end on Wednesday; it must still show up on Monday
  // only.
  spanning = Event([&] {
    Event::Fields f = spanning.fields();
    f.endDate = atLocalTime(kWednesday, 12, 0);
    return f;
  }());
  const std::vector<Event> events = {
      pinned(eventAt("weekly-wed", kMonday, 9, 0, "09:00"), 3),
      pinned(eventAt("no-weekday", kMonday, 9, 0), std::nullopt),
      spanning,
      // Unpinned again: the old weekday is ignored.
      eventAt("was-pinned", kMonday, 9, 0).copyWith({.isPinned = false, .pinnedWeekday = 3}),
  };
  EXPECT_THAT(idsOf(eventsForDay(events, kMonday)), ElementsAre("spanning", "was-pinned"));
  EXPECT_THAT(idsOf(eventsForDay(events, kWednesday)), ElementsAre("weekly-wed"));
  EXPECT_THAT(idsOf(eventsForDay(events, addCalendarDays(kWednesday, 7))),
              ElementsAre("weekly-wed"));
  EXPECT_TRUE(eventsForDay(events, addCalendarDays(kMonday, 1)).empty());
}

TEST(DayOrder, GroupsByStartDateAscendingEachInDayOrder) {
  const std::vector<Event> events = {
      eventAt("wed-untimed", kWednesday, 9, 0),
      eventAt("mon-timed", kMonday, 9, 0, "09:00"),
      pinned(eventAt("wed-pinned", kWednesday, 9, 0), 5),  // grouped by its start date
      eventAt("mon-untimed", kMonday, 9, 0, std::nullopt, 3),
  };
  EXPECT_THAT(idsOf(orderEventsByDay(events)),
              ElementsAre("mon-timed", "mon-untimed", "wed-pinned", "wed-untimed"));
}

}  // namespace
}  // namespace velmora
