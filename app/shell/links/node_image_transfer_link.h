#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts sync behind the canvas's node image transfer: images of team spaces travel through the
// sync server of the profile open at that moment, and downloaded bytes reach the canvas's image
// cache only after their hash matched the image id. Once per container, before its first read.
void linkNodeImageTransfer(StateContainer& container);

}  // namespace velmora
