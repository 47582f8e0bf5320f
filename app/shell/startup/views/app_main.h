#pragma once

namespace velmora {

// The entry point of the application library, called once by the engine on the UI thread
// (through the library's exported entry symbol). It sets up the process-wide services in a
// fixed order and shows either the application or, when another instance holds the data
// folder, the already-running screen. What it makes lives until the process ends.
void main();

}  // namespace velmora
