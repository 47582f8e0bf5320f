#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/model/presence/live_timers.h"
#include "app/model/presence/presence_json.h"

namespace velmora {

// One kind of throttled live message. The first message of a burst starts the timer; each later
// one only replaces the waiting message; when the timer fires, the newest message goes out.
// Nothing leaves at the leading edge, so a burst costs one message per interval.
class LiveThrottleSlot {
 public:
  static constexpr std::chrono::milliseconds kInterval{40};

  void offer(PresenceJson message, const LiveTimerFactory& timers, std::function<void(const PresenceJson&)> send);
  // Drops the timer and the waiting message; an end message calls this before it goes out at
  // once, so no older message of its kind can overtake it.
  void cancel();
  bool isWaiting() const { return timer_ != nullptr; }

 private:
  std::unique_ptr<LiveTimer> timer_;
  std::optional<PresenceJson> pending_;
};

}  // namespace velmora
