/*
 * Edits the current space's events by writing records to the repository and then bringing the
 * in-memory list up to date from the box. Edits check the right to edit, write through storeEvent
 * or removeEvent, which also feed the undo journal, and then refresh. Lookups read the list, not
 * the box, so a step that builds on an earlier write needs a refresh in between.
 */
#include "app/model/weekplan/events/events_notifier.h"

#include <algorithm>
#include <set>

#include "app/core/undo/undo_steps.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/current_space_filter.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/event_repository.h"
#include "app/model/usage/usage_counter.h"
#include "app/model/weekplan/calendar/day_order.h"

namespace velmora {

bool EventsNotifier::mayEdit() const { return !isReadOnly(container_); }

std::optional<Event> EventsNotifier::findEvent(const std::string& id) const {
  const std::optional<std::size_t> at = listing_.indexOf(state(), id);
  if (!at) return std::nullopt;
  return state()[*at];
}

namespace {
// Whether the event belongs to the space: one without a space id belongs to "personal".
bool inSpace(const Event& event, const std::string& spaceId) {
  return event.spaceId().value_or(std::string(kPersonalSpaceId)) == spaceId;
}
}  // namespace

void EventsNotifier::reloadEvents() {
  const std::string space = container_.read(currentSpaceIdProvider);
  setState(listing_.readAll(repository_.box(), [&space](const Event& event) { return inSpace(event, space); }));
}

void EventsNotifier::refreshEvents() {
  const std::string space = container_.read(currentSpaceIdProvider);
  std::optional<std::vector<BoxListing<Event>::Entry>> written =
      listing_.readWritten(repository_.box(), [&space](const Event& event) { return inSpace(event, space); });
  if (!written) {
    reloadEvents();
    return;
  }
  updateState([&written](std::vector<Event>& list) { BoxListing<Event>::place(list, *written); },
              BoxListing<Event>::keysOf(*written));
}

void EventsNotifier::createEvent(const Event& event) {
  if (!mayEdit()) return;
  trackUsage(container_, "action.event_create");
  Event::Fields fields = event.fields();
  fields.id = repository_.newEventId();
  fields.tags = {};
  fields.sortOrder = 0.0;
  fields.spaceId = std::nullopt;
  const Event created(std::move(fields));
  // The record is first written without a space, which counts as personal, and then again under
  // the same id with the current space.
  storeEvent(created);
  storeEvent(created.copyWith({.spaceId = container_.read(currentSpaceIdProvider)}));
  refreshEvents();
}

void EventsNotifier::saveEditedEvent(const Event& event) {
  if (!mayEdit()) return;
  storeEvent(event);
  refreshEvents();
}

void EventsNotifier::deleteEvent(const std::string& id) {
  if (!mayEdit()) return;
  removeEvent(id);
  refreshEvents();
}

void EventsNotifier::restoreEvents(const std::vector<RecordChange<Event>>& writes) {
  if (!mayEdit()) return;
  for (const RecordChange<Event>& write : writes) {
    if (UndoSteps<Event, &eventToJson, &eventFromJson>::same(write.before, write.after)) continue;
    if (write.after) {
      storeEvent(*write.after);
    } else if (write.before) {
      removeEvent(write.id);
    }
  }
  refreshEvents();
}

void EventsNotifier::storeEvent(const Event& event) const {
  // The old record is read from the box before the save replaces it; afterwards the journal would
  // get the new state as both before and after.
  if (journal_->recording()) journal_->note(event.id(), repository_.box().get(event.id()), event);
  repository_.saveEvent(event);
}

void EventsNotifier::removeEvent(const std::string& id) const {
  if (journal_->recording()) journal_->note(id, repository_.box().get(id), std::nullopt);
  repository_.deleteEventRecord(id);
}

std::vector<std::string> EventsNotifier::pasteEvents(const std::vector<Event>& sources,
                                                     const TargetDay& targetDay) {
  if (!mayEdit()) return {};
  // The copies go into the space the user is looking at, whatever space the sources came
  // from: a paste after a space switch must not write events into a space out of view.
  const std::string spaceId = container_.read(currentSpaceIdProvider);
  // This snapshot does not change while copies are stored, so the search for the highest sortOrder
  // does not see them; adding i below keeps them apart. With 0, 1 and 2 on the day, two copies get
  // 3 and 4; on an empty day the first source's copy gets -1 + 1 + 0 = 0.
  const std::vector<Event> before = state();
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Event& source = sources[i];
    std::optional<CalendarDate> day = targetDay ? targetDay(source) : std::nullopt;
    if (!day) day = localDateOf(source.startDate());

    const DateTimeFields start = source.startDate().toLocal().fields();
    // Seconds are dropped from the start, and the end follows by elapsed time: a source from 09:00
    // to 10:30 gives a copy of 90 minutes.
    const DateTime newStart = atLocalTime(*day, start.hour, start.minute);
    const DateTime newEnd = DateTime::fromMicrosecondsSinceEpoch(
        newStart.microsecondsSinceEpoch() +
        (source.endDate().microsecondsSinceEpoch() - source.startDate().microsecondsSinceEpoch()));

    double highest = -1.0;
    for (const Event& event : before) {
      if (localDateOf(event.startDate()) == *day) highest = std::max(highest, event.sortOrder());
    }

    Event copy({.id = repository_.newEventId(),
                .title = source.title(),
                .description = source.description(),
                .startDate = newStart,
                .endDate = newEnd,
                .startTime = source.startTime(),
                .endTime = source.endTime(),
                .category = source.category(),
                .colorIndex = source.colorIndex(),
                .reminder = source.reminder(),
                .isAllDay = source.isAllDay(),
                .recurrence = source.recurrence(),
                .isPinned = false,
                .pinnedWeekday = std::nullopt,
                .tags = {},
                .sortOrder = highest + 1.0 + static_cast<double>(i),
                .spaceId = spaceId});
    storeEvent(copy);
    ids.push_back(copy.id());
  }
  refreshEvents();
  return ids;
}

void EventsNotifier::moveEventToDay(const std::string& id, CalendarDate day) {
  if (!mayEdit()) return;
  const std::optional<Event> event = findEvent(id);
  if (!event) return;
  // The end moves by as many calendar days as the start: an event from Monday 22:00 to Tuesday
  // 01:00, moved to the Thursday after, has days = 3 and ends on Friday at 01:00.
  const std::int64_t days = calendarDaysBetween(localDateOf(event->startDate()), day);
  const DateTimeFields start = event->startDate().toLocal().fields();
  Event::Changes changes{.startDate = atLocalTime(day, start.hour, start.minute),
                         .endDate = shiftByCalendarDays(event->endDate(), days)};
  // belongsToDay places a pinned event by its weekday alone, so without this it would stay listed
  // on the old one.
  if (event->isPinned()) changes.pinnedWeekday = weekdayOf(day);
  storeEvent(event->copyWith(std::move(changes)));
  refreshEvents();
}

void EventsNotifier::moveEventsToDay(const std::vector<std::string>& ids, CalendarDate day,
                                     int dropIndex) {
  if (!mayEdit()) return;
  // Copies are taken up front because each moveEventToDay call below refreshes the list. Ids that
  // are not in the list are left out.
  std::vector<Event> moved;
  for (const std::string& id : ids) {
    if (std::optional<Event> event = findEvent(id)) moved.push_back(std::move(*event));
  }
  std::vector<std::string> dropped;
  for (const Event& event : moved) {
    moveEventToDay(event.id(), day);
    // Only unpinned events without a start time are ordered by sortOrder; if none was moved, the
    // work ends after this loop.
    if (!event.isPinned() && !event.startTime()) dropped.push_back(event.id());
  }
  if (dropped.empty()) return;

  std::vector<Event> others;
  for (const Event& event : state()) {
    const bool isDropped = std::find(dropped.begin(), dropped.end(), event.id()) != dropped.end();
    if (!isDropped && localDateOf(event.startDate()) == day) others.push_back(event);
  }
  std::vector<std::string> order;
  for (const Event& event : orderUntimedEvents(others)) order.push_back(event.id());
  // Negative indexes are raised to 0 before the cast, which would otherwise turn them into huge
  // values and drop at the end. With a, b, c on the day and x, y dropped at 1, the order becomes
  // a, x, y, b, c.
  const auto index = static_cast<std::ptrdiff_t>(
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(dropIndex, 0)), 0, order.size()));
  order.insert(order.begin() + index, dropped.begin(), dropped.end());

  // Positions are renumbered from 0, and only events whose number changes are written. The events
  // found here already carry their new day, since moveEventToDay refreshed the list; a stale copy
  // would undo the move.
  for (std::size_t position = 0; position < order.size(); ++position) {
    const std::optional<Event> event = findEvent(order[position]);
    const auto sortOrder = static_cast<double>(position);
    if (event && event->sortOrder() != sortOrder) {
      storeEvent(event->copyWith({.sortOrder = sortOrder}));
    }
  }
  refreshEvents();
}

void EventsNotifier::togglePin(const std::string& id) {
  if (!mayEdit()) return;
  const std::optional<Event> event = findEvent(id);
  if (!event) return;
  Event::Changes changes{.isPinned = !event->isPinned()};
  // Unpinning keeps the weekday: it is ignored while the event is not pinned.
  if (!event->isPinned()) changes.pinnedWeekday = weekdayOf(localDateOf(event->startDate()));
  storeEvent(event->copyWith(std::move(changes)));
  refreshEvents();
}

std::vector<Event> EventsNotifier::eventsForDay(CalendarDate day) const {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return velmora::eventsForDay(state(), day);
}

}  // namespace velmora
