#include "app/weekplan/undo/week_plan_undo.h"

#include "app/weekplan/events/events_provider.h"

namespace velmora {

void snapshotWeekPlan(StateContainer& container) {
  // Read before the history: a first read of the events may build a new holder.
  const std::vector<Event> current = container.read(eventsProvider);
  container.notifier(weekPlanUndoProvider).pushEventsSnapshot(current);
}

void undoWeekPlan(StateContainer& container) {
  EventsNotifier& events = container.notifier(eventsProvider);
  if (auto snapshot = container.notifier(weekPlanUndoProvider).takeUndo(events.state())) {
    events.restoreEvents(*snapshot);
  }
}

void redoWeekPlan(StateContainer& container) {
  EventsNotifier& events = container.notifier(eventsProvider);
  if (auto snapshot = container.notifier(weekPlanUndoProvider).takeRedo(events.state())) {
    events.restoreEvents(*snapshot);
  }
}

}  // namespace velmora
