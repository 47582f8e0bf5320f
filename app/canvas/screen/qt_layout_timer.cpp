#include "app/canvas/screen/qt_layout_timer.h"

#include <QTimer>

namespace velmora {

QtLayoutTimer::QtLayoutTimer() : timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    // A copy: the tick may cancel this timer or start the next run, which replaces tick_.
    const std::function<void()> tick = tick_;
    if (tick) tick();
  });
}

QtLayoutTimer::~QtLayoutTimer() = default;

void QtLayoutTimer::start(int intervalMs, std::function<void()> tick) {
  tick_ = std::move(tick);
  timer_->start(intervalMs);
}

void QtLayoutTimer::cancel() {
  timer_->stop();
  tick_ = nullptr;
}

bool QtLayoutTimer::isRunning() const { return timer_->isActive(); }

}  // namespace velmora
