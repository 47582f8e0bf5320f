#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

// A running timer of the live connection; destroying it cancels it.
class LiveTimer {
 public:
  virtual ~LiveTimer() = default;
};

// Starts a timer that calls `fire` after `interval`, once or, when `repeating`, every interval.
// The reconnect, ping and throttle times all come through one, so tests can step them.
using LiveTimerFactory = std::function<std::unique_ptr<LiveTimer>(
    std::chrono::milliseconds interval, bool repeating, std::function<void()> fire)>;

// Timers of the Qt event loop.
LiveTimerFactory qtLiveTimers();

}  // namespace velmora
