#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/notifier.h"
#include "app/data/records/event.h"

namespace velmora {

// A whole events list as it was at one moment. Records are immutable values, so a snapshot
// shares them instead of copying every field.
using EventsSnapshot = std::shared_ptr<const std::vector<Event>>;

struct WeekPlanUndoStacks {
  std::vector<EventsSnapshot> undo;  // oldest first
  std::vector<EventsSnapshot> redo;
};

// Undo and redo of the week plan by whole snapshots of the events list. It records no
// operations: undo hands back the list to restore, and the events holder writes it.
class WeekPlanUndoHistory : public Notifier<WeekPlanUndoStacks> {
 public:
  static constexpr std::size_t kUndoLimit = 50;

  bool canUndo() const { return !state().undo.empty(); }
  bool canRedo() const { return !state().redo.empty(); }

  // Pushes the list onto the undo stack (dropping the oldest beyond the limit) and clears redo.
  void pushEventsSnapshot(const std::vector<Event>& events);

  // Pushes `before` only when the two lists hold different events; their order does not count.
  void pushIfEventsChanged(const std::vector<Event>& before, const std::vector<Event>& after);

  // Takes the newest undo snapshot and keeps `current` for redo; none when there is nothing
  // to undo.
  std::optional<std::vector<Event>> takeUndo(const std::vector<Event>& current);

  // Takes the newest redo snapshot and keeps `current` for undo (no limit, redo kept).
  std::optional<std::vector<Event>> takeRedo(const std::vector<Event>& current);

 private:
  // Pops the newest snapshot of one stack and pushes `current` onto the other.
  std::optional<std::vector<Event>> takeFrom(std::vector<EventsSnapshot> WeekPlanUndoStacks::*from,
                                             std::vector<EventsSnapshot> WeekPlanUndoStacks::*to,
                                             const std::vector<Event>& current);
};

// Equal when both lists hold the same events field for field, in whatever order.
bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b);

}  // namespace velmora
