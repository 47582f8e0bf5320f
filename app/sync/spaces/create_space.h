#pragma once

#include <cstdint>
#include <string>

#include "app/core/state_container.h"
#include "app/data/records/space.h"

namespace velmora {

// A new team space on this computer only, with the user as its one member and owner. Nothing
// is sent: without a remote id it is never synced. Gives the space once the list holds it.
Space createSpace(StateContainer& container, const std::string& name, std::int64_t colorIndex = 0);

}  // namespace velmora
