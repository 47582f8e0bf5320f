#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts each feature behind the small interfaces through which other features reach it: sync's
// presence sender and server session, the sign-in flow's profile connector, the local API's
// switch, and the views one feature hosts of another (the shortcut editor in the settings, the
// team-space and feedback dialogs of the profile page). Once per container, before its first read.
void linkFeatures(StateContainer& container);

}  // namespace velmora
