#pragma once

#include <memory>
#include <utility>

#include "app/canvas/screen/canvas_state_group.h"
#include "app/canvas/screen/qt_layout_timer.h"

namespace velmora {

// Whether a tidy or spread runs, and the timer that drives it (cancelled at disposal).
class LayoutRunState : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  bool running() const { return running_; }
  LayoutTimer& timer() { return *timer_; }
  // Tests put a stepped timer in.
  void setTimer(std::unique_ptr<LayoutTimer> timer) { timer_ = std::move(timer); }

  void setRunning(bool running);

 private:
  bool running_ = false;
  std::unique_ptr<LayoutTimer> timer_ = std::make_unique<QtLayoutTimer>();
};

}  // namespace velmora
