/*
 * Runs the week plan's event operations (create, save, delete, paste, move, pin) and checks both
 * the list the notifier gives and the records left in the events box. A test seeds the box
 * directly, acts through events(), then reads back from the box or from state(). The box is
 * reached through a free function, so helpers and notifier share one store. Records put straight
 * into it once the notifier is in use need reloadEvents() before an operation can count on them.
 * Results also depend on the selected space and on the edit right, which come from other providers
 * in the same container.
 */
#include "app/model/weekplan/events/events_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/weekplan/events/events_provider.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing::eventAt;
using testing::idsOf;
using testing::LocalZone;

// All three days lie in one week, two days apart, so a Monday to Wednesday span moved to Friday
// ends on Sunday the 20th.
constexpr CalendarDate kMonday{2026, 12, 14};
constexpr CalendarDate kWednesday{2026, 12, 16};
constexpr CalendarDate kFriday{2026, 12, 18};

// Gives a changed copy, so the event passed in keeps its own space.
Event inSpace(const Event& event, const std::string& spaceId) {
  return event.copyWith({.spaceId = spaceId});
}

// Reads the box and not the notifier's list, so it shows what was really written. The map is built
// anew for each call: a reference from storedEvents().at(id) ends with its statement, which is why
// the tests copy the Event when they need it longer.
std::map<std::string, Event> storedEvents() {
  std::map<std::string, Event> byId;
  for (const Event& event : eventsBox().values()) byId.emplace(event.id(), event);
  return byId;
}

// Keeps the order of the box, so comparing two results catches an added, removed, reordered or
// changed record in one check.
std::vector<std::string> storedJson() {
  std::vector<std::string> texts;
  for (const Event& event : eventsBox().values()) texts.push_back(eventToJson(event).dump());
  return texts;
}

// Depends on the process's time zone, so tests that expect exact results across days set a
// LocalZone first.
DateTimeFields localFields(const DateTime& dateTime) { return dateTime.toLocal().fields(); }

// An event whose every field differs from the defaults of a new record.
Event fullyFilled() {
  Event::Fields f = eventAt("full", kMonday, 9, 15, "09:15").fields();
  f.description = "notes";
  f.endDate = atLocalTime(kWednesday, 10, 45);
  f.endTime = "10:45";
  f.category = "work";
  f.colorIndex = 6;
  f.reminder = "15min";
  f.isAllDay = true;
  f.recurrence = "weekly";
  f.isPinned = true;
  // Weekdays count from Monday as 1, so this agrees with the start date; Wednesday gives 3 in the
  // tests below.
  f.pinnedWeekday = 1;
  f.tags = {"label"};
  f.sortOrder = 9;
  f.spaceId = "elsewhere";
  return Event(std::move(f));
}

// The container is a member, so it is built after the ProfileTest base and destroyed before it.
class EventsNotifierTest : public testing::ProfileTest {
 protected:
  // Asks the container on each call, so no test keeps a reference to the notifier across a change
  // of space.
  EventsNotifier& events() { return container.notifier(eventsProvider); }
  void selectSpace(const std::string& id) {
    container.notifier(currentSpaceIdProvider).selectSpace(id);
  }

  StateContainer container;
};

// The first read comes before any selectSpace, so it also shows that "personal" is the space a
// profile starts in. The second shows that an event without a space does not turn up in the other
// spaces.
TEST_F(EventsNotifierTest, ListsTheCurrentSpaceOnlyWithNoSpaceCountingAsPersonal) {
  eventsBox().put(eventAt("loose", kMonday, 9, 0));
  eventsBox().put(inSpace(eventAt("personal", kMonday, 9, 0), "personal"));
  eventsBox().put(inSpace(eventAt("team", kMonday, 9, 0), "team"));

  EXPECT_THAT(idsOf(container.read(eventsProvider)), UnorderedElementsAre("loose", "personal"));
  selectSpace("team");
  EXPECT_THAT(idsOf(container.read(eventsProvider)), ElementsAre("team"));
}

// The event creations counted while the test runs.
class UsageCounts {
 public:
  // Both tests that count declare this first, so the reporter is in place before the first
  // createEvent.
  explicit UsageCounts(StateContainer& container) : reporter_(container) {}

  std::int64_t created() const { return reporter_.count("action.event_create"); }

 private:
  testing::ScopedUsageReporter reporter_;
};

// createEvent treats the given event as a template: id, tags, sort order and space are replaced,
// the rest is kept. The test then takes the created record through save and delete and checks box
// and list after each.
TEST_F(EventsNotifierTest, CreateStoresANewRecordInTheCurrentSpaceAndSaveAndDeleteWriteThrough) {
  UsageCounts usage(container);
  selectSpace("team");
  // The four fields that must be replaced carry telling values: id "ignored", sort order 7, a tag
  // and the space "other". Any of them surviving would fail a check below.
  const Event given = eventAt("ignored", kMonday, 9, 0, "09:00", 7)
                          .copyWith({.tags = std::vector<std::string>{"tag"}, .spaceId = "other"});
  events().createEvent(given);

  ASSERT_EQ(events().state().size(), 1u);
  const Event created = events().state().front();
  EXPECT_NE(created.id(), "ignored");
  EXPECT_EQ(created.title(), given.title());
  EXPECT_EQ(created.startDate(), given.startDate());
  EXPECT_EQ(created.startTime(), "09:00");
  EXPECT_TRUE(created.tags().empty());
  EXPECT_EQ(created.sortOrder(), 0.0);
  EXPECT_EQ(created.spaceId(), "team");
  EXPECT_EQ(storedEvents().count(created.id()), 1u);
  EXPECT_EQ(usage.created(), 1);

  // Every other field of the given event is taken as it stands.
  const Event filled = fullyFilled();
  events().createEvent(filled);
  ASSERT_EQ(events().state().size(), 2u);
  // The new id is not known beforehand, so the second event is found as the one that is not the
  // first. The result is copied because the list changes again below.
  const Event full = *std::find_if(events().state().begin(), events().state().end(),
                                   [&](const Event& e) { return e.id() != created.id(); });
  // The expected record is the source with just the four replaced fields changed. Comparing the
  // JSON texts then covers each field that is serialised, without a check per field.
  Event::Fields expected = filled.fields();
  expected.id = full.id();
  expected.tags = {};
  expected.sortOrder = 0;
  expected.spaceId = "team";
  EXPECT_EQ(eventToJson(full).dump(), eventToJson(Event(expected)).dump());
  // Leaves the first event alone in the list, which the front() and size checks below rely on.
  events().deleteEvent(full.id());

  events().saveEditedEvent(created.copyWith({.colorIndex = 4}));
  EXPECT_EQ(storedEvents().at(created.id()).colorIndex(), 4);
  EXPECT_EQ(events().state().front().colorIndex(), 4);

  // An id that is not in the list must be ignored: no throw, and the remaining event stays.
  events().deleteEvent("unknown");
  EXPECT_EQ(events().state().size(), 1u);
  events().deleteEvent(created.id());
  EXPECT_TRUE(events().state().empty());
  EXPECT_TRUE(storedEvents().empty());
}

// Runs each changing operation with the edit right taken away. The records are put straight into
// the box, since the notifier would refuse to create them.
TEST_F(EventsNotifierTest, AViewerChangesPastesAndRestoresNothing) {
  UsageCounts usage(container);
  // Set before the first events() call, so the notifier does not do any work with the right still
  // granted.
  container.override(canEditProvider, [](Ref&) { return false; });
  const Event untimed = eventAt("untimed", kMonday, 9, 0);
  eventsBox().put(untimed);
  eventsBox().put(inSpace(eventAt("team", kMonday, 9, 0), "team"));
  const std::vector<std::string> before = storedJson();

  events().createEvent(eventAt("new", kMonday, 9, 0));
  events().saveEditedEvent(untimed.copyWith({.colorIndex = 9}));
  events().deleteEvent("untimed");
  events().moveEventToDay("untimed", kFriday);
  events().moveEventsToDay({"untimed"}, kFriday, 0);
  events().togglePin("untimed");
  // Paste and restore too: the team's server would refuse the push.
  EXPECT_TRUE(events().pasteEvents({untimed}).empty());
  events().restoreEvents({{"untimed", untimed, std::nullopt}});
  // Same texts in the same order: nothing was added, changed or removed, in the current space or
  // in "team".
  EXPECT_EQ(storedJson(), before);
  // A refused creation must not be reported as usage either.
  EXPECT_EQ(usage.created(), 0);
}

// Copies are numbered upwards from the highest sort order on the target day, in the order of the
// sources.
TEST_F(EventsNotifierTest, PasteAppendsCopiesAfterTheTargetDaysHighestSortOrder) {
  eventsBox().put(eventAt("busy", kWednesday, 9, 0, std::nullopt, 4));
  eventsBox().put(eventAt("busy-timed", kWednesday, 8, 0, "08:00", 1));
  std::vector<Event> sources;
  for (const char* id : {"a", "b", "c"}) sources.push_back(eventAt(id, kMonday, 9, 0));

  // Pastes the three sources onto the given day and gives the copies' sort orders. It looks them
  // up by the returned ids, which come in source order, so the result also checks the order of the
  // copies.
  const auto sortOrdersOn = [&](CalendarDate day) {
    const std::vector<std::string> ids =
        events().pasteEvents(sources, [day](const Event&) { return std::optional(day); });
    std::vector<double> orders;
    for (const std::string& id : ids) orders.push_back(storedEvents().at(id).sortOrder());
    return orders;
  };
  // Wednesday's highest sort order is 4, so the copies get 5, 6 and 7.
  EXPECT_THAT(sortOrdersOn(kWednesday), ElementsAre(5, 6, 7));
  // Friday is still empty, so the numbering starts at 0.
  EXPECT_THAT(sortOrdersOn(kFriday), ElementsAre(0, 1, 2));
  // Without a target the copies stay on the sources' day.
  const std::vector<std::string> sameDay = events().pasteEvents({sources[0]});
  EXPECT_EQ(localDateOf(storedEvents().at(sameDay[0]).startDate()), kMonday);
}

TEST_F(EventsNotifierTest, PasteKeepsTheTimeOfDayAndTheExactDurationAndDropsPinAndTags) {
  // A fixed zone makes the wall-clock checks independent of the machine that runs the test.
  LocalZone zone("Europe/Berlin");
  Event::Fields f = eventAt("meeting", kMonday, 9, 15, "09:15").fields();
  f.startDate = atLocalTime(kMonday, 9, 15, 42);  // seconds are dropped
  f.endDate = atLocalTime(kMonday, 10, 45, 42);
  f.isPinned = true;
  f.pinnedWeekday = 1;
  f.tags = {"label"};
  Event::Fields trip = eventAt("trip", kMonday, 8, 0).fields();
  // Exactly two days long, so a copy that starts on Friday must end on Sunday.
  trip.endDate = atLocalTime(kWednesday, 8, 0);

  const std::vector<std::string> ids =
      events().pasteEvents({Event(f), Event(trip)}, [](const Event&) { return std::optional(kFriday); });
  // Stops here if a copy is missing, as the lines below index both ids.
  ASSERT_EQ(ids.size(), 2u);
  const Event meeting = storedEvents().at(ids[0]);
  EXPECT_EQ(localDateOf(meeting.startDate()), kFriday);
  EXPECT_EQ(localFields(meeting.startDate()).hour, 9);
  EXPECT_EQ(localFields(meeting.startDate()).minute, 15);
  EXPECT_EQ(localFields(meeting.startDate()).second, 0);
  // 90 minutes are 5,400,000,000 microseconds, more than a 32-bit int holds, hence the LL on the
  // first factor. Both seconds were dropped alike, so the duration is unchanged.
  EXPECT_EQ(meeting.endDate().microsecondsSinceEpoch() - meeting.startDate().microsecondsSinceEpoch(),
            90LL * 60 * 1'000'000);
  EXPECT_FALSE(meeting.isPinned());
  EXPECT_EQ(meeting.pinnedWeekday(), std::nullopt);
  EXPECT_TRUE(meeting.tags().empty());
  EXPECT_EQ(meeting.startTime(), "09:15");
  EXPECT_NE(meeting.id(), "meeting");
  const Event copiedTrip = storedEvents().at(ids[1]);
  EXPECT_EQ(localDateOf(copiedTrip.endDate()), addCalendarDays(kFriday, 2));

  // The content fields of the source are taken as they stand.
  const Event full = fullyFilled();
  const std::string copyId = events().pasteEvents({full}).at(0);
  const Event copy = storedEvents().at(copyId);
  Event::Fields expected = full.fields();
  expected.id = copy.id();
  expected.isPinned = false;
  expected.pinnedWeekday = std::nullopt;
  expected.tags = {};
  // The two earlier copies went to Friday and Monday is empty, so this copy gets 0 and not the
  // source's 9.
  expected.sortOrder = 0;
  expected.spaceId = "personal";
  EXPECT_EQ(eventToJson(copy).dump(), eventToJson(Event(expected)).dump());
}

TEST_F(EventsNotifierTest, PasteWritesIntoTheCurrentSpaceWhateverSpaceTheSourceCameFrom) {
  // The source is not put into the box: paste works from the event it is handed, whether or not a
  // record of it exists.
  const Event source = inSpace(eventAt("source", kMonday, 9, 0), "personal");
  selectSpace("team");
  const std::vector<std::string> ids = events().pasteEvents({source});
  EXPECT_EQ(storedEvents().at(ids.at(0)).spaceId(), "team");
  EXPECT_THAT(idsOf(events().state()), ElementsAre(ids[0]));
}

// Start and end both move by the number of calendar days between the old start day and the target,
// and keep their local clock times.
TEST_F(EventsNotifierTest, MoveShiftsByCalendarDaysKeepingWallClockTimes) {
  LocalZone zone("Europe/Berlin");
  Event::Fields span = eventAt("span", kMonday, 10, 0, "10:00").fields();
  // Monday 10:00 to Wednesday 16:30. Moving the start four days to Friday must take the end from
  // the 16th to the 20th, still at 16:30.
  span.endDate = atLocalTime(kWednesday, 16, 30);
  eventsBox().put(Event(span));
  // 10:00-11:00 on the Monday before the autumn change, moved one week on.
  eventsBox().put(eventAt("autumn", {2026, 10, 19}, 10, 0, "10:00"));
  eventsBox().put(eventAt("pinned", kMonday, 9, 0).copyWith({.isPinned = true, .pinnedWeekday = 1}));

  events().moveEventToDay("span", kFriday);
  // Berlin's clocks go back on 25 October 2026, between the two dates. Adding 7 times 24 hours
  // would give 09:00, while a shift by calendar days keeps 10:00.
  events().moveEventToDay("autumn", {2026, 10, 26});
  events().moveEventToDay("pinned", kWednesday);
  // An unknown id is passed over without a throw.
  events().moveEventToDay("unknown", kWednesday);

  const std::map<std::string, Event> stored = storedEvents();
  EXPECT_EQ(localDateOf(stored.at("span").startDate()), kFriday);
  EXPECT_EQ(localDateOf(stored.at("span").endDate()), (CalendarDate{2026, 12, 20}));
  EXPECT_EQ(localFields(stored.at("span").endDate()).hour, 16);
  EXPECT_EQ(localFields(stored.at("span").endDate()).minute, 30);
  for (const auto& [date, hour] : {std::pair{stored.at("autumn").startDate(), 10},
                                   std::pair{stored.at("autumn").endDate(), 11}}) {
    EXPECT_EQ(localDateOf(date), (CalendarDate{2026, 10, 26}));
    EXPECT_EQ(localFields(date).hour, hour);
  }
  // Moving a pinned event takes the pin along, from Monday (1) to Wednesday (3). Without that it
  // would go on repeating on Mondays.
  EXPECT_EQ(stored.at("pinned").pinnedWeekday(), 3);
  EXPECT_THAT(idsOf(events().eventsForDay(addCalendarDays(kWednesday, 7))), ElementsAre("pinned"));
}

TEST_F(EventsNotifierTest, DroppedUntimedEventsAreOrderedIntoTheDayAtTheDropIndex) {
  for (const auto& [id, order] : {std::pair{"A", 0}, {"B", 1}, {"C", 2}}) {
    eventsBox().put(eventAt(id, kWednesday, 9, 0, std::nullopt, order));
  }
  eventsBox().put(eventAt("x", kMonday, 9, 0, std::nullopt, 0));
  eventsBox().put(eventAt("y", kMonday, 9, 0, std::nullopt, 1));
  eventsBox().put(eventAt("timed", kMonday, 9, 0, "09:00", 8));

  // Index 1 is the place after A. The dropped untimed events go there in the order given, so y
  // gets 1 and x gets 2, and B and C move up to 3 and 4. The unknown id takes up no place. The
  // timed event changes its day but keeps its sort order 8.
  events().moveEventsToDay({"y", "unknown", "x", "timed"}, kWednesday, 1);
  std::map<std::string, double> orders;
  for (const auto& [id, event] : storedEvents()) {
    EXPECT_EQ(localDateOf(event.startDate()), kWednesday) << id;
    orders[id] = event.sortOrder();
  }
  EXPECT_EQ(orders, (std::map<std::string, double>{
                        {"A", 0}, {"y", 1}, {"x", 2}, {"B", 3}, {"C", 4}, {"timed", 8}}));

  // An index past the end appends.
  eventsBox().put(eventAt("late", kMonday, 9, 0, std::nullopt, 0));
  // The record above went into the box behind the notifier's back, so the list must be read again
  // before the move can find it.
  events().reloadEvents();
  events().moveEventsToDay({"late"}, kWednesday, 99);
  // The untimed events hold 0 to 4, so the next is 5. The timed event's 8 does not count here.
  EXPECT_EQ(storedEvents().at("late").sortOrder(), 5);
}

// 16 December 2026 is a Wednesday, so pinning stores weekday 3.
TEST_F(EventsNotifierTest, TogglePinTakesTheStartWeekdayAndUnpinningKeepsIt) {
  eventsBox().put(eventAt("e", kWednesday, 9, 0));
  events().togglePin("e");
  EXPECT_TRUE(storedEvents().at("e").isPinned());
  EXPECT_EQ(storedEvents().at("e").pinnedWeekday(), 3);
  events().togglePin("e");
  EXPECT_FALSE(storedEvents().at("e").isPinned());
  EXPECT_EQ(storedEvents().at("e").pinnedWeekday(), 3);
  EXPECT_THAT(idsOf(events().eventsForDay(kWednesday)), ElementsAre("e"));
  // The weekday kept after unpinning has no effect by itself: the event shows on its own date and
  // no longer a week later.
  EXPECT_TRUE(events().eventsForDay(addCalendarDays(kWednesday, 7)).empty());
}

// Keeps the order of the list, so an event at the wrong position fails the comparison just as a
// wrong field does.
std::vector<std::string> jsonTexts(const std::vector<Event>& list) {
  std::vector<std::string> texts;
  for (const Event& event : list) texts.push_back(eventToJson(event).dump());
  return texts;
}

// A change of one event brings only the written entries into the list, so the list must still be
// what a full reading of the current space gives, also when the event enters or leaves the space,
// and the change notice must name the written ids.
TEST_F(EventsNotifierTest, ASingleEventChangeLeavesTheListAsAFullReloadWould) {
  // The ids leave gaps on purpose: e1 comes later at the front, and e3 starts in another space
  // between these two.
  for (const char* id : {"e2", "e4"}) eventsBox().put(eventAt(id, kMonday, 9, 0));
  eventsBox().put(inSpace(eventAt("e3", kMonday, 9, 0), "team"));
  events();
  // Works out the expected list from the box alone, in box order, with an event without a space
  // counting as personal.
  const auto fullReading = [] {
    std::vector<Event> personal;
    for (const Event& event : eventsBox().values()) {
      if (event.spaceId().value_or("personal") == "personal") personal.push_back(event);
    }
    return jsonTexts(personal);
  };
  // The id must be stored, as the result is dereferenced unchecked. Reading at the time of the
  // change picks up what earlier cases wrote.
  const auto storedEvent = [](const std::string& id) { return *eventsBox().get(id); };
  struct Case {
    const char* what;
    std::function<std::vector<std::string>()> change;  // gives the ids the notice is to name
  };
  // The cases share one box and build on each other, so their order matters: e1 is created by the
  // first and pinned by the fifth, e4 is moved by the second and deleted by the sixth.
  const std::vector<Case> cases = {
      {"put new, first in key order", [&] { return events().saveEditedEvent(eventAt("e1", kFriday, 8, 0)), std::vector<std::string>{"e1"}; }},
      {"put changed, a new day", [&] { return events().moveEventToDay("e4", kWednesday), std::vector<std::string>{"e4"}; }},
      {"put into another space: leaves",
       [&] { return events().saveEditedEvent(inSpace(storedEvent("e2"), "team")), std::vector<std::string>{"e2"}; }},
      {"put from another space: enters",
       [&] { return events().saveEditedEvent(inSpace(storedEvent("e3"), "personal")), std::vector<std::string>{"e3"}; }},
      {"pinned", [&] { return events().togglePin("e1"), std::vector<std::string>{"e1"}; }},
      {"deleted", [&] { return events().deleteEvent("e4"), std::vector<std::string>{"e4"}; }},
      {"created", [&] {
         // The record gets a new id, so it is looked up by its title, which is taken over from the
         // given event.
         events().createEvent(eventAt("ignored", kMonday, 11, 0));
         for (const Event& event : events().state()) {
           if (event.title() == "Event ignored") return std::vector<std::string>{event.id()};
         }
         return std::vector<std::string>{};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken just before the change, so that changedIdsSince covers this case and not the earlier
    // ones.
    const std::uint64_t before = events().revision();
    const std::vector<std::string> expected = c.change();
    EXPECT_EQ(jsonTexts(events().state()), fullReading());
    const std::optional<std::vector<std::string>> named = events().changedIdsSince(before);
    ASSERT_TRUE(named);
    // The first change also stamps the space onto the older events without one: they are named too.
    EXPECT_THAT(*named, ::testing::IsSupersetOf(expected));
  }
}

}  // namespace
}  // namespace velmora
