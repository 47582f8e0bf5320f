#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/weekplan/undo/week_plan_undo_history.h"

namespace velmora {

// A snapshot holds the events of the space it was taken in, and restoring it deletes the
// current space's events that it lacks: so the history starts empty for every space and
// every profile opening, and an undo never touches another space.
inline const NotifierProvider<WeekPlanUndoHistory> weekPlanUndoProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  ref.watch(currentSpaceIdProvider);
  return std::make_unique<WeekPlanUndoHistory>();
}};

// Pushes the events holder's current list; called before a change is attempted.
void snapshotWeekPlan(StateContainer& container);

// Restores the newest undo (redo) snapshot through the events holder; nothing when empty.
void undoWeekPlan(StateContainer& container);
void redoWeekPlan(StateContainer& container);

}  // namespace velmora
