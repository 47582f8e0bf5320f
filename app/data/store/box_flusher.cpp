/*
 * Queues flush requests by due time and runs them one at a time on one thread. schedule adds a
 * request, run takes the front one once it is due and calls it with the mutex released, so callers
 * can queue or cancel while the disk works. An owner must cancel before it goes away, since the
 * queue holds a bare pointer to it.
 */
#include "app/data/store/box_flusher.h"

#include <algorithm>
#include <system_error>

namespace velmora::store {

BoxFlusher::BoxFlusher(std::chrono::milliseconds delay) : delay_(delay) {}

BoxFlusher::~BoxFlusher() {
  {
    std::lock_guard lock(mutex_);
    // Requests still pending are dropped unrun; the join waits only for a flush under way.
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BoxFlusher::start() {
  std::lock_guard lock(mutex_);
  try {
    startLocked();
  } catch (const std::system_error&) {
    // Left to the first schedule.
  }
}

void BoxFlusher::startLocked() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void BoxFlusher::schedule(const void* owner, Flush flush) {
  {
    std::lock_guard lock(mutex_);
    // The first request's due time stands, so steady writes cannot push a flush back.
    if (std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.owner == owner; })) return;
    pending_.push_back({owner, std::move(flush), std::chrono::steady_clock::now() + delay_});
    startLocked();
  }
  changed_.notify_all();
}

void BoxFlusher::cancel(const void* owner) {
  std::unique_lock lock(mutex_);
  std::erase_if(pending_, [&](const Pending& p) { return p.owner == owner; });
  // Tells run not to queue the flush under way again if it returns false, which would undo the
  // erase above.
  dropping_ = owner;
  changed_.wait(lock, [&] { return running_ != owner; });
  dropping_ = nullptr;
}

void BoxFlusher::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return pending_.empty() && running_ == nullptr; });
}

void BoxFlusher::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (pending_.empty()) {
      changed_.wait(lock);
      continue;
    }
    // Kept in the order they fall due.
    const auto due = pending_.front().due;
    if (std::chrono::steady_clock::now() < due) {
      changed_.wait_until(lock, due);
      continue;
    }
    Pending next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    running_ = next.owner;
    lock.unlock();
    const bool done = next.flush();
    lock.lock();
    if (!done && dropping_ != next.owner) {
      // A retry falls due sooner than a new request: it goes where its time puts it.
      const auto retry = std::chrono::steady_clock::now() + delay_ / 2;
      // With a delay of 1000 ms, a retry due in 500 goes ahead of a request due in 800; run looks
      // only at the front.
      const auto at = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > retry; });
      pending_.insert(at, {next.owner, std::move(next.flush), retry});
    }
    running_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace velmora::store
