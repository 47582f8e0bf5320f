#pragma once

#include <string_view>

namespace velmora {

// -1, 0 or 1 as a is older than, equal to or newer than b. Build ("+…") and pre-release ("-…")
// parts do not count; the rest is compared number by number, a missing number or one that is
// not a plain decimal counting as 0, so "2" equals "2.0.0" and "1.x" equals "1.0".
int compareVersions(std::string_view a, std::string_view b);

}  // namespace velmora
