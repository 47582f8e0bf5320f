/*
 * Checks undo and redo of the week plan, first on the bare history and then through a container
 * with stored events. The history keeps whole event lists: a snapshot is taken before a change,
 * undo swaps it with the current list, and redo swaps back. The later tests follow that exchange
 * into the events box and check what empties the history, the selection and the clipboard.
 */
#include "app/weekplan/undo/week_plan_undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/state_container.h"
#include "app/data/repositories/box_accessors.h"
#include "app/weekplan/events/events_provider.h"
#include "app/weekplan/events/week_plan_selection.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testing::eventAt;
using testing::idsOf;

constexpr CalendarDate kUndoMonday{2026, 12, 14};
constexpr CalendarDate kUndoFriday{2026, 12, 18};

// Pushing "0" to "50" makes 51 steps, one over the limit, so "0" falls out and "1" becomes the
// oldest.
TEST(WeekPlanUndoHistory, KeepsTheFiftyNewestAndCountsOnlyRealChanges) {
  WeekPlanUndoHistory history;
  for (int i = 0; i < 51; ++i) history.pushEventsSnapshot({eventAt(std::to_string(i), kUndoMonday, 9, 0)});
  ASSERT_EQ(history.state().undo.size(), 50u);
  EXPECT_EQ(history.state().undo.front()->front().id(), "1");
  EXPECT_EQ(history.state().undo.back()->front().id(), "50");

  // Undo keeps the current list for redo; a new push drops it.
  const auto undone = history.takeUndo({eventAt("now", kUndoMonday, 9, 0)});
  EXPECT_EQ(undone->front().id(), "50");
  // The undo above left 49 steps and put "now" on the redo side. This redo hands "now" back and
  // stores the list it is given, here an empty one, as an undo step, which brings the count to 50
  // again.
  const auto redone = history.takeRedo({});
  EXPECT_EQ(redone->front().id(), "now");
  EXPECT_EQ(history.state().undo.size(), 50u);
  history.takeUndo({});
  EXPECT_EQ(history.state().redo.size(), 1u);
  history.pushEventsSnapshot({});
  EXPECT_TRUE(history.state().redo.empty());

  const Event a = eventAt("a", kUndoMonday, 9, 0);
  const Event b = eventAt("b", kUndoMonday, 10, 0);
  const std::size_t before = history.state().undo.size();
  history.pushIfEventsChanged({a, b}, {b, a});  // order does not count
  EXPECT_EQ(history.state().undo.size(), before);
  history.pushIfEventsChanged({a, b}, {a, b.copyWith({.colorIndex = 3})});
  EXPECT_THAT(idsOf(*history.state().undo.back()), ElementsAre("a", "b"));
  // What gets stored is the first argument, the list before the change. Here the list after it is
  // empty, so finding "a" shows that the right one was kept.
  history.pushIfEventsChanged({a}, {});
  EXPECT_THAT(idsOf(*history.state().undo.back()), ElementsAre("a"));

  // With nothing to take, the list passed in must not be stored on the opposite side either, or a
  // useless undo would create a redo step.
  WeekPlanUndoHistory empty;
  EXPECT_FALSE(empty.takeUndo({a}));
  EXPECT_FALSE(empty.takeRedo({a}));
  EXPECT_TRUE(empty.state().undo.empty() && empty.state().redo.empty());
}

class WeekPlanUndoTest : public testing::ProfileTest {
 protected:
  EventsNotifier& events() { return container.notifier(eventsProvider); }
  std::vector<std::string> shownIds() { return idsOf(container.read(eventsProvider)); }

  StateContainer container;
};

TEST_F(WeekPlanUndoTest, UndoRemovesAPasteAndBringsBackADeleteAndRedoReturns) {
  // Written straight to the box, so these two events exist without an undo step of their own.
  eventsBox().put(eventAt("kept", kUndoMonday, 9, 0));
  eventsBox().put(eventAt("doomed", kUndoMonday, 10, 0));

  snapshotWeekPlan(container);
  const std::vector<std::string> pasted = events().pasteEvents(container.read(eventsProvider));
  ASSERT_EQ(shownIds().size(), 4u);
  undoWeekPlan(container);
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed"));
  // The undo has to reach storage, not just the list on display.
  EXPECT_FALSE(eventsBox().get(pasted[0]).has_value());

  redoWeekPlan(container);
  // Redo brings the pasted events back under the ids they had, rather than pasting new copies.
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed", pasted[0], pasted[1]));
  undoWeekPlan(container);

  snapshotWeekPlan(container);
  events().deleteEvent("doomed");
  undoWeekPlan(container);
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed"));
  EXPECT_EQ(eventsBox().get("doomed")->title(), "Event doomed");

  // Nothing left to undo and nothing to redo after a new step: both change nothing.
  undoWeekPlan(container);
  undoWeekPlan(container);
  // The redo side still holds the list without "doomed" from the undone delete. The snapshot must
  // drop it, or the redo below would remove that event again.
  snapshotWeekPlan(container);
  redoWeekPlan(container);
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed"));
}

TEST_F(WeekPlanUndoTest, ADialogThatChangedNothingAddsNoStep) {
  eventsBox().put(eventAt("e", kUndoMonday, 9, 0));
  // A copy of the list as it was when the dialog opened, which the edit below cannot change.
  const std::vector<Event> before = container.read(eventsProvider);
  WeekPlanUndoHistory& history = container.notifier(weekPlanUndoProvider);

  history.pushIfEventsChanged(before, container.read(eventsProvider));
  EXPECT_FALSE(history.canUndo());
  // The same id with another colour counts as a real change, so the history has to compare content
  // and not just ids.
  events().saveEditedEvent(before.front().copyWith({.colorIndex = 5}));
  history.pushIfEventsChanged(before, container.read(eventsProvider));
  EXPECT_TRUE(history.canUndo());
  undoWeekPlan(container);
  EXPECT_EQ(eventsBox().get("e")->colorIndex(), 0);
}

TEST_F(WeekPlanUndoTest, ASpaceChangeOrANewProfileClearsHistoryAndSelectionButNotTheClipboard) {
  eventsBox().put(eventAt("personal", kUndoMonday, 9, 0));
  eventsBox().put(eventAt("team", kUndoMonday, 9, 0).copyWith({.spaceId = "team"}));
  // Read while the personal space is current, so the only event listed is the personal one,
  // although the box holds two.
  const Event personal = container.read(eventsProvider).front();

  // Puts something into each piece of state that expectCleared() looks at, so an empty result
  // means it was cleared. It runs again before the second trigger because the first has already
  // emptied all but the clipboard.
  const auto fillSharedState = [&] {
    snapshotWeekPlan(container);
    container.notifier(selectedEventIdsProvider).set({"personal"});
    container.notifier(hoveredEventProvider).set(personal);
    container.notifier(draggedEventIdsProvider).set({"personal"});
    container.notifier(eventClipboardProvider).set({personal});
  };
  const auto expectCleared = [&] {
    EXPECT_FALSE(container.notifier(weekPlanUndoProvider).canUndo());
    EXPECT_TRUE(container.read(selectedEventIdsProvider).empty());
    EXPECT_FALSE(container.read(hoveredEventProvider).has_value());
    EXPECT_TRUE(container.read(draggedEventIdsProvider).empty());
    EXPECT_THAT(idsOf(container.read(eventClipboardProvider)), ElementsAre("personal"));
  };

  fillSharedState();
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  expectCleared();
  // The stale personal snapshot would have deleted the team's event.
  undoWeekPlan(container);
  EXPECT_THAT(shownIds(), ElementsAre("team"));

  // The clipboard pastes into the space now current.
  const std::vector<std::string> pasted = events().pasteEvents(
      container.read(eventClipboardProvider), [](const Event&) { return std::optional(kUndoFriday); });
  // The copied event came from the personal space, so the paste must replace its space id and not
  // carry it along.
  EXPECT_EQ(eventsBox().get(pasted.at(0))->spaceId(), "team");
  EXPECT_THAT(shownIds(), UnorderedElementsAre("team", pasted[0]));

  fillSharedState();
  // Raising the storage generation is how this test announces a new profile; the space stays the
  // same, so this trigger is checked on its own.
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  expectCleared();
}

}  // namespace
}  // namespace velmora
