#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts the sign-in flow behind the profile connector that the sync dialogs use. The shell calls
// it once for each new container, before its first read.
void linkAccount(StateContainer& container);

}  // namespace velmora
