#pragma once

#include <chrono>

namespace velmora {

// The pace of the sync controller's background work; tests shorten it.
struct SyncIntervals {
  // Between two periodic sync passes.
  std::chrono::milliseconds periodic{30'000};
  // From the last local change to the pass that sends it, so a burst of edits gives one pass.
  std::chrono::milliseconds debounce{120};
  // Before a watch loop tries again after a failed turn.
  std::chrono::milliseconds watchRetry{3'000};
};

}  // namespace velmora
