#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts sync behind the pages' presence sender, the server session of sign-in, the profile page
// and the feedback, and the avatar views' server pictures. The shell calls it once for each new container, before its first read.
void linkSync(StateContainer& container);

}  // namespace velmora
