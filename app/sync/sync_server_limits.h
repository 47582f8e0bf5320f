#pragma once

#include <chrono>

namespace velmora {

// How long a request to the sync server may take in all, from its start to the end of its answer.
struct SyncServerLimits {
  std::chrono::milliseconds request{10'000};
  // The long-poll watch request, which the server holds open until something changes.
  std::chrono::milliseconds watch{40'000};
  std::chrono::milliseconds health{3'000};
};

}  // namespace velmora
