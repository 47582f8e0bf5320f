#pragma once

#include <functional>

namespace velmora {

// The periodic timer that drives the canvas's animated layout runs (tidy and spread). Each run
// is a step function that the timer calls; the program ticks it from a QTimer, while tests tick
// it by hand and never wait. Starting it again replaces the running tick.
class LayoutTimer {
 public:
  virtual ~LayoutTimer() = default;
  virtual void start(int intervalMs, std::function<void()> tick) = 0;
  // Stops the ticks and drops the tick; a tick that is running when it cancels finishes first.
  virtual void cancel() = 0;
  virtual bool isRunning() const = 0;
};

}  // namespace velmora
