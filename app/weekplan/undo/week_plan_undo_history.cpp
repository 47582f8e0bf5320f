/*
 * Passes each call on to steps_ and then publishes the new stack sizes through stacksChanged(), so
 * whoever follows the state sees every change of the stacks. The number that open() returns is the
 * one close() takes.
 */
#include "app/weekplan/undo/week_plan_undo_history.h"

namespace velmora {
namespace {
// One history per space, so every step is of the same scope.
const std::string kWeekPlanScope;
}  // namespace

std::uint64_t WeekPlanUndoHistory::open(std::shared_ptr<ChangeJournal<Event>> journal, Steps::Kind kind) {
  const std::uint64_t step = steps_.open(kWeekPlanScope, std::move(journal), kind);
  stacksChanged();
  return step;
}

void WeekPlanUndoHistory::close(std::uint64_t step) {
  steps_.close(step);
  stacksChanged();
}

std::optional<std::vector<WeekPlanUndoHistory::Change>> WeekPlanUndoHistory::takeUndo(
    const std::function<std::optional<Event>(const std::string&)>& find) {
  auto writes = steps_.reverse(UndoDirection::undo, kWeekPlanScope, find);
  // Runs before the writes are handed back, so the counts are already new when the caller stores
  // the events.
  stacksChanged();
  return writes;
}

std::optional<std::vector<WeekPlanUndoHistory::Change>> WeekPlanUndoHistory::takeRedo(
    const std::function<std::optional<Event>(const std::string&)>& find) {
  auto writes = steps_.reverse(UndoDirection::redo, kWeekPlanScope, find);
  stacksChanged();
  return writes;
}

}  // namespace velmora
