#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

#include "app/data/records/date_time.h"
#include "app/model/presence/live_timers.h"

namespace velmora {

// Where the pointer overlay takes its time from; tests step both.
struct PeerCursorTiming {
  std::function<DateTime()> clock = &DateTime::now;
  LiveTimerFactory timers = qtLiveTimers();
};

// The overlay's own state: the drawn scale and a 1 s tick while pointers are on show, so a
// member whose messages stop fades out even when nothing else arrives.
class PeerCursorOverlayState {
 public:
  static constexpr std::chrono::milliseconds kTick{1000};

  PeerCursorOverlayState(PeerCursorTiming timing, std::function<void()> rebuild);

  DateTime now() const { return timing_.clock(); }
  qreal scale() const { return scale_; }
  void setZoom(qreal zoom);

  // Starts the tick unless it runs; a stopped state calls nothing more.
  void startTicking();
  void stopTicking() { tick_.reset(); }
  bool isTicking() const { return tick_ != nullptr; }

 private:
  PeerCursorTiming timing_;
  std::function<void()> rebuild_;
  qreal scale_ = 1;
  std::unique_ptr<LiveTimer> tick_;
};

}  // namespace velmora
