#pragma once

#include <string_view>

#include "app/core/state_container.h"
#include "app/data/providers/initial_values.h"

namespace velmora {

// The areas of the sidebar, in this order.
enum class SidebarArea { brainstorm, boards, weekplan };

// "SidebarArea." followed by the area's name.
std::string_view sidebarAreaText(SidebarArea area);

// Shell states that the frame, the sidebar, the search field and the canvas share; nothing
// rebuilds them.

// The full sidebar panel is open (closed: the rail shows).
inline const StateProvider<bool> sidebarOpenProvider{initialFalse};

// The area whose content the open panel shows.
inline const StateProvider<SidebarArea> sidebarAreaProvider{[](Ref&) { return SidebarArea::brainstorm; }};

// Raised by one for each request to open the search; the search field opens whenever it grows.
inline const StateProvider<int> searchOpenRequestProvider{initialZero};

}  // namespace velmora
