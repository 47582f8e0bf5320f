#pragma once

#include "app/core/state_container.h"
#include "app/sync/presence_state.h"

namespace velmora {

// The other members' presence, as the live connection last heard it; empty until one exists.
inline const StateProvider<PresenceState> presenceProvider{[](Ref&) { return PresenceState{}; }};

}  // namespace velmora
