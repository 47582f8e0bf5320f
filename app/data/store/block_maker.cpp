#include "app/data/store/block_maker.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace velmora::store {

namespace {

// Never destroyed: a box closed while the process exits may still hand it a release.
BlockMaker* sharedMaker = nullptr;

}  // namespace

BlockMaker& BlockMaker::shared() {
  static const bool made = [] {
    sharedMaker = new BlockMaker;
#ifdef __linux__
    // A forked child has no copy of the thread (and maybe a lock it held): it starts its own
    // maker, and what the parent queued stays the parent's.
    ::pthread_atfork(nullptr, nullptr, [] { sharedMaker = new BlockMaker; });
#endif
    return true;
  }();
  (void)made;
  return *sharedMaker;
}

void BlockMaker::start() {
  std::lock_guard lock(mutex_);
  startLocked();
}

void BlockMaker::startLocked() {
  if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
}

void BlockMaker::run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    startLocked();
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BlockMaker::loop() {
#ifdef __linux__
  // Woken for a job, a thread of the normal kind took the core of the put that asked for it
  // (0.4-0.6 ms on two busy cores); a batch thread waits for a core to come free instead.
  const sched_param normal{};
  ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &normal);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return !jobs_.empty(); });
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace velmora::store
