#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/data/records/date_time.h"

namespace velmora {

enum class SyncPhase {
  off,      // no server session
  idle,     // a session, no pass running
  syncing,  // a sync pass runs
  error,    // the last sync operation failed; lastError says why
};

struct SyncStateChange;

// The server session of the open profile with the sync phase. A session exists exactly when the
// token is set.
struct SyncState {
  SyncPhase phase = SyncPhase::off;
  std::string serverUrl{};
  std::optional<std::string> accountName{};
  std::optional<std::string> accountEmail{};
  std::optional<std::string> token{};
  std::optional<std::string> lastError{};
  std::optional<DateTime> lastSyncAt{};

  // A field not given keeps its value; only the two flags clear fields.
  SyncState copyWith(const SyncStateChange& change) const;

  bool operator==(const SyncState&) const = default;
};

// The named values of SyncState::copyWith: state.copyWith({.phase = SyncPhase::idle}).
struct SyncStateChange {
  std::optional<SyncPhase> phase{};
  std::optional<std::string> serverUrl{};
  std::optional<std::string> accountName{};
  std::optional<std::string> accountEmail{};
  std::optional<std::string> token{};
  std::optional<std::string> lastError{};
  std::optional<DateTime> lastSyncAt{};
  bool clearAccount = false;  // name, e-mail and token become none
  bool clearError = false;    // lastError becomes none
};

}  // namespace velmora
