#pragma once

#include <functional>

namespace velmora {

class StateContainer;

// The entry point of the application library, called once by the engine on the UI thread
// (through the library's exported entry symbol). It sets up the process-wide services in a
// fixed order and shows either the application or, when another instance holds the data
// folder, the already-running screen. What it makes lives until the process ends.
void main();

// For tests: runs on the application's state container just before the root is built, so that
// the services the root makes (version check, sign-in) talk to local fakes.
void setContainerSetUpForTests(std::function<void(StateContainer&)> setUp);

}  // namespace velmora
