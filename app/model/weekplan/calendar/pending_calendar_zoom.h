#pragma once

#include <optional>

#include "app/core/state_container.h"

namespace velmora {

// A calendar zoom that another screen asked for (0 week, 1 month, 2 year), or none. The week
// plan takes it up after its next frame while it is shown, and clears it.
inline const StateProvider<std::optional<int>> pendingCalendarZoomProvider{[](Ref&) { return std::optional<int>(); }};

}  // namespace velmora
