#include "app/model/presence/live_timers.h"

#include <QTimer>

namespace velmora {
namespace {

class QtLiveTimer : public LiveTimer {
 public:
  QtLiveTimer(std::chrono::milliseconds interval, bool repeating, std::function<void()> fire) : timer_(new QTimer) {
    timer_->setSingleShot(!repeating);
    timer_->setInterval(interval);
    QObject::connect(timer_, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
    timer_->start();
  }
  // The owner often drops a timer from inside its own timeout, so the QTimer goes later.
  ~QtLiveTimer() override {
    timer_->stop();
    timer_->disconnect();
    timer_->deleteLater();
  }
  QtLiveTimer(const QtLiveTimer&) = delete;
  QtLiveTimer& operator=(const QtLiveTimer&) = delete;

 private:
  QTimer* timer_;
};

}  // namespace

LiveTimerFactory qtLiveTimers() {
  return [](std::chrono::milliseconds interval, bool repeating, std::function<void()> fire) {
    return std::unique_ptr<LiveTimer>(std::make_unique<QtLiveTimer>(interval, repeating, std::move(fire)));
  };
}

}  // namespace velmora
