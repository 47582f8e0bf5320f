#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts the loopback API behind the switch that sign-in turns as profiles open and close. The
// shell calls it once for each new container, before its first read.
void linkLocalApi(StateContainer& container);

}  // namespace velmora
