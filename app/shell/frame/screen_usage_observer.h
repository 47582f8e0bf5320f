#pragma once

#include <string>

#include "app/core/state_container.h"

namespace velmora {

// Told by the frame's page host of every location it enters, the first one included; counts
// the page's screen view once per entry.
class ScreenUsageObserver {
 public:
  explicit ScreenUsageObserver(StateContainer& container) : container_(container) {}

  void didEnter(const std::string& location) const;

 private:
  StateContainer& container_;
};

}  // namespace velmora
