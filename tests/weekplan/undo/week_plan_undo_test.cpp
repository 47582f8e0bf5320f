/*
 * Exercises undo and redo of week plan edits through a state container, checking both the events
 * it shows and the events box underneath. An edit either follows a snapshot call or sits between a
 * begin call, which returns a step number, and a record call that takes that number back. The
 * snapshot or begin call has to precede the change, since undo returns to the state held at that
 * point. The remaining tests cover a container without edit rights and the shared state dropped on
 * a space or profile change.
 */
#include "app/weekplan/undo/week_plan_undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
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

class WeekPlanUndoTest : public testing::ProfileTest {
 protected:
  // Edits made through this notifier are the ones the tests expect undo to reverse; writes
  // straight to eventsBox() only seed or imitate outside data.
  EventsNotifier& events() { return container.notifier(eventsProvider); }
  std::vector<std::string> shownIds() { return idsOf(container.read(eventsProvider)); }

  // As a member of the derived fixture, it is built after the ProfileTest base and destroyed
  // before it.
  StateContainer container;
};

TEST_F(WeekPlanUndoTest, UndoRemovesAPasteAndBringsBackADeleteAndRedoReturns) {
  eventsBox().put(eventAt("kept", kUndoMonday, 9, 0));
  eventsBox().put(eventAt("doomed", kUndoMonday, 10, 0));

  snapshotWeekPlan(container);
  const std::vector<std::string> pasted = events().pasteEvents(container.read(eventsProvider));
  // Two seeded events plus one copy of each makes four; stopping here protects the pasted[0] and
  // pasted[1] lookups below.
  ASSERT_EQ(shownIds().size(), 4u);
  undoWeekPlan(container);
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed"));
  // Checks storage as well as the shown list, so a copy that was merely hidden would fail.
  EXPECT_FALSE(eventsBox().get(pasted[0]).has_value());

  // Redo must bring the copies back under the same ids that the paste returned.
  redoWeekPlan(container);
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
  snapshotWeekPlan(container);
  // The undone delete could have been redone until the new snapshot; if that snapshot kept it,
  // "doomed" would vanish here.
  redoWeekPlan(container);
  EXPECT_THAT(shownIds(), UnorderedElementsAre("kept", "doomed"));
}

TEST_F(WeekPlanUndoTest, ADialogThatChangedNothingAddsNoStep) {
  eventsBox().put(eventAt("e", kUndoMonday, 9, 0));
  const Event before = container.read(eventsProvider).front();
  WeekPlanUndoHistory& history = container.notifier(weekPlanUndoProvider);

  // Begin and record with no edit between them, like a dialog closed unchanged.
  recordWeekPlanEdit(container, beginWeekPlanEdit(container));
  EXPECT_FALSE(history.canUndo());
  const std::uint64_t step = beginWeekPlanEdit(container);
  events().saveEditedEvent(before.copyWith({.colorIndex = 5}));
  // Written to the box directly, bypassing the notifier, so undo must restore colorIndex from 5 to
  // 0 yet leave this event in place.
  eventsBox().put(eventAt("synced", kUndoMonday, 11, 0));  // arrived while the dialog was open
  recordWeekPlanEdit(container, step);
  EXPECT_TRUE(history.canUndo());
  undoWeekPlan(container);
  EXPECT_EQ(eventsBox().get("e")->colorIndex(), 0);
  EXPECT_TRUE(eventsBox().get("synced"));
}

TEST_F(WeekPlanUndoTest, AViewerPastesUndoesAndRecordsNothing) {
  eventsBox().put(eventAt("e", kUndoMonday, 9, 0));
  snapshotWeekPlan(container);
  events().deleteEvent("e");
  // Shows that a container with edit rights does record a step here, so the viewer's empty history
  // below is meaningful.
  ASSERT_TRUE(container.notifier(weekPlanUndoProvider).canUndo());

  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  // Taken after the delete has been written, so any later difference comes from the viewer's
  // calls.
  const std::int64_t before = eventsBox().box().file().writeOffset();
  snapshotWeekPlan(viewer);
  EXPECT_FALSE(viewer.notifier(weekPlanUndoProvider).canUndo());
  EXPECT_TRUE(viewer.notifier(eventsProvider).pasteEvents({eventAt("x", kUndoMonday, 9, 0)}).empty());
  // Opens a step on the history directly, without going through snapshotWeekPlan, so the undo and
  // redo below are tried even then.
  viewer.notifier(weekPlanUndoProvider).open(viewer.notifier(eventsProvider).journal(),
                                            WeekPlanUndoHistory::Steps::Kind::plain);
  undoWeekPlan(viewer);
  redoWeekPlan(viewer);
  EXPECT_EQ(eventsBox().box().file().writeOffset(), before);
  EXPECT_TRUE(eventsBox().values().empty());
}

TEST_F(WeekPlanUndoTest, ASpaceChangeOrANewProfileClearsHistoryAndSelectionButNotTheClipboard) {
  eventsBox().put(eventAt("personal", kUndoMonday, 9, 0));
  eventsBox().put(eventAt("team", kUndoMonday, 9, 0).copyWith({.spaceId = "team"}));
  // Only the current space's events are shown, so front() is "personal" although the box holds
  // two.
  const Event personal = container.read(eventsProvider).front();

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
  EXPECT_EQ(eventsBox().get(pasted.at(0))->spaceId(), "team");
  EXPECT_THAT(shownIds(), UnorderedElementsAre("team", pasted[0]));

  // Filled again because the space change emptied everything but the clipboard; otherwise the
  // second check would pass without proving anything.
  fillSharedState();
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  expectCleared();
}

}  // namespace
}  // namespace velmora
