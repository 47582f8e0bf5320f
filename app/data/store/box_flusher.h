#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::store {

// Brings the boxes' appends to the disk on a thread of its own, so that no put waits for the
// disk: a box that was written is flushed `delay` after its first write since its last flush,
// and that flush takes every write made until it runs. One thread for all boxes of a store, so
// a box never has more than one flush in flight.
class BoxFlusher {
 public:
  explicit BoxFlusher(std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
  ~BoxFlusher();
  BoxFlusher(const BoxFlusher&) = delete;
  BoxFlusher& operator=(const BoxFlusher&) = delete;

  // A box's flush, run on the flusher's thread. False: not now; it is tried again after half
  // the delay, so a flush put off once still comes within one and a half delays.
  using Flush = std::function<bool()>;

  // Starts the thread, if it has not started: as a box opens, so that the first put does not
  // pay for it (about a millisecond there). When no thread can be had now, the first schedule
  // tries again.
  void start();

  // Asks for a flush of `owner` by `flush` after the delay, unless one is asked for already.
  void schedule(const void* owner, Flush flush);
  // Drops the flush asked for by `owner` and waits for one of its flushes under way: after it
  // the thread touches nothing of the owner.
  void cancel(const void* owner);

  // Waits until every flush asked for so far has run.
  void waitUntilIdle();

  std::chrono::milliseconds delay() const { return delay_; }

 private:
  struct Pending {
    const void* owner;
    Flush flush;
    std::chrono::steady_clock::time_point due;
  };
  void run();
  void startLocked();

  std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Pending> pending_;  // in the order they fall due
  const void* running_ = nullptr;  // the owner whose flush is under way
  const void* dropping_ = nullptr;  // the owner being cancelled: not tried again
  bool stopping_ = false;
  std::thread thread_;  // started by start() or the first schedule
};

}  // namespace velmora::store
