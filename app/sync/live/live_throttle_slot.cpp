#include "app/sync/live/live_throttle_slot.h"

#include <utility>

namespace velmora {

void LiveThrottleSlot::offer(PresenceJson message, const LiveTimerFactory& timers,
                             std::function<void(const PresenceJson&)> send) {
  pending_ = std::move(message);
  if (timer_) return;
  timer_ = timers(kInterval, false, [this, send = std::move(send)] {
    // Taken out before sending: the send may cancel this slot (a failed write closes nothing
    // here, but a closing owner does).
    std::unique_ptr<LiveTimer> fired = std::move(timer_);
    std::optional<PresenceJson> waiting = std::exchange(pending_, std::nullopt);
    if (waiting) send(*waiting);
  });
}

void LiveThrottleSlot::cancel() {
  timer_.reset();
  pending_.reset();
}

}  // namespace velmora
