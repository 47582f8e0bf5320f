#pragma once

#include <string>

namespace velmora {

// Told by the frame's page host of every location it enters, the first one included; counts
// the page's screen view once per entry.
class ScreenUsageObserver {
 public:
  void didEnter(const std::string& location) const;
};

}  // namespace velmora
