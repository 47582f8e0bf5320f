#pragma once

#include <cstdint>
#include <memory>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/weekplan/undo/week_plan_undo_history.h"

namespace velmora {

// The events holder is one per space, and its writes are what the steps record: so the history
// starts empty for every space and every profile opening, and an undo never touches another
// space.
inline const NotifierProvider<WeekPlanUndoHistory> weekPlanUndoProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  ref.watch(currentSpaceIdProvider);
  return std::make_unique<WeekPlanUndoHistory>();
}};

// A new step for the change that follows in this turn; called just before it. Nothing for a
// viewer: the change will be refused, and a step would clear redo for nothing.
void snapshotWeekPlan(StateContainer& container);

// For the event dialog: begin when it opens; record when it has closed, which keeps the step
// only when an event ended up different.
std::uint64_t beginWeekPlanEdit(StateContainer& container);
void recordWeekPlanEdit(StateContainer& container, std::uint64_t step);

// Take the newest undo (redo) step back through the events holder; nothing when there is none
// and nothing for a viewer.
void undoWeekPlan(StateContainer& container);
void redoWeekPlan(StateContainer& container);

}  // namespace velmora
