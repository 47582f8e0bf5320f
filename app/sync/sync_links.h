#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts sync behind the pages' presence sender and the server session of sign-in, the profile
// page and the feedback. The shell calls it once for each new container, before its first read.
void linkSync(StateContainer& container);

}  // namespace velmora
