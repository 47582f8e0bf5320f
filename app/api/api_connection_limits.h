#pragma once

#include <chrono>

namespace velmora {

// How many clients the local API keeps, and for how long an idle one.
struct ApiConnectionLimits {
  int maxConnections = 64;
  std::chrono::milliseconds idleTimeout{15000};
  // After an error answer: how long the client may pause in what it still sends before it is
  // closed.
  std::chrono::milliseconds drainPause{1000};
};

}  // namespace velmora
