#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora::store {

// The one thread of the process that makes the blocks asked for ahead (block_ahead.h), one job
// after another in the order asked. Starting a thread for each block cost the put that asked
// for it 0.1-0.4 ms on a virtual machine; handing a job to a thread already running costs a
// wake-up. The thread lives as long as the process.
class BlockMaker {
 public:
  static BlockMaker& shared();

  // Starts the thread unless it runs: a box does so as it opens, so that no put pays for
  // starting it (on a cold process that took the put 0.2-3 ms). Throws std::system_error when
  // the thread cannot be started.
  void start();
  // Queues the job, starting the thread when needed.
  void run(std::function<void()> job);

 private:
  BlockMaker() = default;
  void startLocked();
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
};

}  // namespace velmora::store
