#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "app/model/presence/live_timers.h"

namespace velmora::testing {

// Timers of the live connection that run only when a test fires them, so reconnect, ping and
// throttle times are stepped without waiting.
class ManualLiveTimers {
 public:
  using Interval = std::chrono::milliseconds;

  LiveTimerFactory factory() {
    return [this](Interval interval, bool repeating, std::function<void()> fire) {
      auto entry = std::make_shared<Entry>(Entry{interval, repeating, std::move(fire)});
      entries_.push_back(entry);
      started_.push_back(interval);
      return std::unique_ptr<LiveTimer>(std::make_unique<Handle>(entry));
    };
  }

  // The intervals of the timers that run now, oldest first.
  std::vector<Interval> running() const {
    std::vector<Interval> intervals;
    for (const auto& entry : entries_) {
      if (entry->alive) intervals.push_back(entry->interval);
    }
    return intervals;
  }
  bool isRunning(Interval interval) const {
    const std::vector<Interval> now = running();
    return std::find(now.begin(), now.end(), interval) != now.end();
  }
  // Every interval ever started, in order.
  const std::vector<Interval>& started() const { return started_; }

  // Fires the oldest running timer of that interval; false when none runs.
  bool fire(Interval interval) {
    for (const auto& entry : entries_) {
      if (!entry->alive || entry->interval != interval) continue;
      if (!entry->repeating) entry->alive = false;
      std::function<void()> fire = entry->fire;  // the owner may drop the timer while it fires
      fire();
      return true;
    }
    return false;
  }

 private:
  struct Entry {
    Interval interval;
    bool repeating;
    std::function<void()> fire;
    bool alive = true;
  };
  class Handle : public LiveTimer {
   public:
    explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
    ~Handle() override { entry_->alive = false; }

   private:
    std::shared_ptr<Entry> entry_;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<Interval> started_;
};

}  // namespace velmora::testing
