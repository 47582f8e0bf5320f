/*
 * Builds the next sync state from a copy and a set of named changes, leaving the original
 * untouched.
 */
#include "app/sync/sync_state.h"

namespace velmora {

namespace {

template <class T>
void takeIfGiven(std::optional<T>& field, const std::optional<T>& given) {
  if (given) field = given;
}

}  // namespace

SyncState SyncState::copyWith(const SyncStateChange& change) const {
  SyncState next = *this;
  if (change.phase) next.phase = *change.phase;
  if (change.serverUrl) next.serverUrl = *change.serverUrl;
  takeIfGiven(next.accountName, change.accountName);
  takeIfGiven(next.accountEmail, change.accountEmail);
  takeIfGiven(next.token, change.token);
  takeIfGiven(next.lastError, change.lastError);
  takeIfGiven(next.lastSyncAt, change.lastSyncAt);
  // The flags come after the values and win: a change with both a token and clearAccount ends
  // without a token.
  if (change.clearAccount) {
    next.accountName.reset();
    next.accountEmail.reset();
    next.token.reset();
  }
  if (change.clearError) next.lastError.reset();
  return next;
}

}  // namespace velmora
