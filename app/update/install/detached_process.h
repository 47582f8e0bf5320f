#pragma once

#include "app/update/install/install_launcher.h"

namespace velmora {

// Starts the process detached from this one, so it keeps running after the program has ended.
// Throws std::runtime_error with the system's reason when it cannot start.
void startDetachedProcess(const ProcessStart& start);

}  // namespace velmora
