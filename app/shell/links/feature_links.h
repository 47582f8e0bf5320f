#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts each feature behind the small interfaces through which other features reach it: sync's
// presence sender, server session and avatar images (linkSync), the sign-in flow's profile
// connector (linkAccount), the local API's switch and server (linkLocalApi), the desktop's file
// dialogs (linkDesktopFileChooser), sync's node image transfer into the canvas's image cache
// (linkNodeImageTransfer), and the views one feature hosts of another (the shortcut editor in the
// settings, the team-space and feedback dialogs of the profile page). Once per container, before
// its first read; every interface that no link fills follows the rule in unlinked_interface.h.
void linkFeatures(StateContainer& container);

}  // namespace velmora
