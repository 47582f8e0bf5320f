#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Puts the desktop's own save and open dialogs behind the container's file chooser; each opens
// in the user's start folder (fileDialogStartFolder). The shell calls it once for each new
// container, before its first read; tests put their own answers there instead.
void linkDesktopFileChooser(StateContainer& container);

}  // namespace velmora
