#pragma once

#include <functional>
#include <memory>

class QTimer;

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
