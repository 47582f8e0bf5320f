#pragma once

#include <string>

namespace velmora {

// The install script's text, LF after every line. It waits for the program's process to end
// (with a limit unless it is "0"), runs the installer quietly, deletes the package and, when
// asked, starts the program again. Plain C++, so the Windows test build takes it as it is.
std::string installScriptText();

}  // namespace velmora
