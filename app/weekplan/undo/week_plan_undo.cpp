#include "app/weekplan/undo/week_plan_undo.h"

#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/weekplan/events/events_provider.h"

namespace velmora {
namespace {

std::uint64_t openStep(StateContainer& container, WeekPlanUndoHistory::Steps::Kind kind) {
  // The holder first: a first read of the events may build a new holder.
  const std::shared_ptr<ChangeJournal<Event>> journal = container.notifier(eventsProvider).journal();
  return container.notifier(weekPlanUndoProvider).open(journal, kind);
}

template <class Take>
void takeBack(StateContainer& container, Take take) {
  if (isReadOnly(container)) return;
  EventsNotifier& events = container.notifier(eventsProvider);
  // The box, not the list: an event that sync stored since the last reload is taken as it is.
  const RecordBox<Event> box = eventsBox();
  if (auto writes = take(container.notifier(weekPlanUndoProvider),
                         [&box](const std::string& id) { return box.get(id); })) {
    events.restoreEvents(*writes);
  }
}

}  // namespace

void snapshotWeekPlan(StateContainer& container) {
  if (isReadOnly(container)) return;
  openStep(container, WeekPlanUndoHistory::Steps::Kind::plain);
}

std::uint64_t beginWeekPlanEdit(StateContainer& container) {
  return openStep(container, WeekPlanUndoHistory::Steps::Kind::edit);
}

void recordWeekPlanEdit(StateContainer& container, std::uint64_t step) {
  container.notifier(weekPlanUndoProvider).close(step);
}

void undoWeekPlan(StateContainer& container) {
  takeBack(container, [](WeekPlanUndoHistory& history, const auto& find) { return history.takeUndo(find); });
}

void redoWeekPlan(StateContainer& container) {
  takeBack(container, [](WeekPlanUndoHistory& history, const auto& find) { return history.takeRedo(find); });
}

}  // namespace velmora
