// A console of the program's own, for a run under a debugger without a parent console.
#pragma once

namespace velmora::runner {

// Opens a new console and puts standard output and standard error on it. Does nothing when
// the process cannot have one.
void openDebugConsole();

}  // namespace velmora::runner
