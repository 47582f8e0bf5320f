#pragma once

#include <functional>
#include <memory>

#include "app/canvas/screen/layout_timer.h"

class QTimer;

namespace velmora {

// The program's layout timer, on a QTimer of the UI thread.
class QtLayoutTimer : public LayoutTimer {
 public:
  QtLayoutTimer();
  ~QtLayoutTimer() override;

  void start(int intervalMs, std::function<void()> tick) override;
  void cancel() override;
  bool isRunning() const override;

 private:
  std::unique_ptr<QTimer> timer_;
  std::function<void()> tick_;
};

}  // namespace velmora
