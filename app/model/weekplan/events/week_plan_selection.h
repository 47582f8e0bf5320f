#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/records/date_time.h"
#include "app/data/records/event.h"

namespace velmora {

// The selected, hovered and dragged events name events of one space of one profile: a new
// space or a new profile starts with none of them.
inline const StateProvider<std::set<std::string>> selectedEventIdsProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  ref.watch(currentSpaceIdProvider);
  return std::set<std::string>{};
}};

inline const StateProvider<std::optional<Event>> hoveredEventProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  ref.watch(currentSpaceIdProvider);
  return std::optional<Event>{};
}};

inline const StateProvider<std::vector<std::string>> draggedEventIdsProvider{[](Ref& ref) {
  ref.watch(storageGenerationProvider);
  ref.watch(currentSpaceIdProvider);
  return std::vector<std::string>{};
}};

// The day the week plan shows, at first the current moment. It is not tied to a space or a
// profile: the plan stays on its day across both.
inline const StateProvider<DateTime> selectedDayProvider{[](Ref&) { return DateTime::now(); }};

// Copies of events, never the system clipboard. It survives a change of space: a paste
// writes its copies into the space that is current then.
inline const StateProvider<std::vector<Event>> eventClipboardProvider{
    [](Ref&) { return std::vector<Event>{}; }};

}  // namespace velmora
