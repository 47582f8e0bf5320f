#pragma once

#include <chrono>
#include <cstdint>

namespace velmora {

// How long a request to the sync server may take in all, from its start to the end of its answer,
// and how large its answer may be.
struct SyncServerLimits {
  std::chrono::milliseconds request{10'000};
  // The long-poll watch request, which the server holds open until something changes.
  std::chrono::milliseconds watch{40'000};
  std::chrono::milliseconds health{3'000};
  // A whole image or profile picture download: room for the largest file on a slow line, and an
  // end for a server that trickles or never stops.
  std::chrono::milliseconds download{120'000};
  // The most bytes a JSON answer, and a downloaded image or profile picture, may have: a wrong
  // or hostile server must not fill the memory. Beyond it the answer is aborted.
  std::int64_t answerBytes = 32 * 1024 * 1024;
  std::int64_t fileBytes = 32 * 1024 * 1024;
};

}  // namespace velmora
