#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/undo/undo_steps.h"
#include "app/data/records/event.h"

namespace velmora {

struct WeekPlanUndoCounts {
  std::size_t undo = 0;
  std::size_t redo = 0;
  friend bool operator==(const WeekPlanUndoCounts&, const WeekPlanUndoCounts&) = default;
};

// Undo and redo of the week plan. A step holds the events that its change wrote, as they were
// before and after; undo hands back the writes that take it back, and the events holder
// stores them. The state is the number of steps on each stack.
class WeekPlanUndoHistory : public Notifier<WeekPlanUndoCounts> {
 public:
  using Steps = UndoSteps<Event, &eventToJson, &eventFromJson>;
  using Change = Steps::Change;
  static constexpr std::size_t kUndoLimit = Steps::kMaxSteps;

  bool canUndo() const { return !steps_.undoStack().empty(); }
  bool canRedo() const { return !steps_.redoStack().empty(); }

  // A step for the change that follows in this turn (see UndoSteps::open for the kinds).
  std::uint64_t open(std::shared_ptr<ChangeJournal<Event>> journal, Steps::Kind kind);
  // Closes the step numbered `step`; an edit step stays only when an event ended up different.
  void close(std::uint64_t step);

  // Takes the newest undo (redo) step and gives the writes that take it back, reading each
  // event as it is now with `find`; none when there is nothing to take.
  std::optional<std::vector<Change>> takeUndo(const std::function<std::optional<Event>(const std::string&)>& find);
  std::optional<std::vector<Change>> takeRedo(const std::function<std::optional<Event>(const std::string&)>& find);

  const Steps& steps() const { return steps_; }

 private:
  void stacksChanged() { setState({steps_.undoStack().size(), steps_.redoStack().size()}); }

  Steps steps_{UndoScopeRule::newestOnly};
};

}  // namespace velmora
