#pragma once

#include <string>

namespace velmora {

// The running program's version without its build number: "1.1.2" for the build "1.1.2+9".
std::string ownAppVersion();

}  // namespace velmora
