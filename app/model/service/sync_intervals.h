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
  // At least this from the start of one watch turn to the start of the next, so a server that
  // answers every watch at once is not asked again and again without pause.
  std::chrono::milliseconds watchGap{1'000};
  // A watch loop logs one line per kind of failure within this time.
  std::chrono::milliseconds watchFailureLogGap{60'000};
};

}  // namespace velmora
