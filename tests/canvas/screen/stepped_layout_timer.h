#pragma once

#include <functional>
#include <utility>

#include "app/canvas/screen/layout_timer.h"

namespace velmora::testing {

// A layout timer that ticks only when the test says so.
class SteppedLayoutTimer : public LayoutTimer {
 public:
  void start(int intervalMs, std::function<void()> tick) override {
    interval = intervalMs;
    tick_ = std::move(tick);
    ++starts;
  }
  void cancel() override { tick_ = nullptr; }
  bool isRunning() const override { return static_cast<bool>(tick_); }

  // One tick; false when nothing runs.
  bool step() {
    if (!tick_) return false;
    const std::function<void()> tick = tick_;
    tick();
    return true;
  }
  // Ticks until the runs end (a tidy goes on into its overlap pass); how many ticks that took.
  int runToEnd(int limit = 500) {
    int ticks = 0;
    while (ticks < limit && step()) ++ticks;
    return ticks;
  }

  int interval = 0;
  int starts = 0;

 private:
  std::function<void()> tick_;
};

}  // namespace velmora::testing
