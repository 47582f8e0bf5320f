#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/data/store/box.h"
#include "app/sync/engine/fingerprint.h"

namespace velmora {

// A space's snapshot as ui_state keeps it: the whole text under "sync.snapshot.<space>" and,
// behind it, the changes of each exchange since as a text of their own (numbered keys, see
// syncSnapshotChangesKey). A team space's snapshot holds every record of the space, so writing
// it whole after each exchange would append the whole space to ui_state again and again.
struct StoredSnapshot {
  Fingerprint fingerprint;
  std::size_t changeTexts = 0;  // the numbered change keys that follow the whole text
  std::size_t wholeBytes = 0;
  std::size_t changeBytes = 0;
  // Why a stored text could not be read; the snapshot is empty then, so the next exchange sends
  // the space's records again instead of failing for good.
  std::optional<std::string> unreadable;
};

// The whole text with its changes applied in order; empty when there is no whole text (change
// keys left without one are counted, never applied) or one of the texts is not of its form.
StoredSnapshot readStoredSnapshot(const store::Box& uiState, const std::string& spaceId);

// Replaces the whole text and empties the change keys in one batch, so no crash can leave older
// changes over a newer whole text; the emptied keys are deleted after it.
void storeWholeSnapshot(store::Box& uiState, const std::string& spaceId, std::string text);

// Stores one exchange's changes as change key `number`, which follows those stored so far.
void storeSnapshotChanges(store::Box& uiState, const std::string& spaceId, std::size_t number, std::string text);

// Whether the key is one of the space's snapshot keys (its whole text or a change key).
bool isSnapshotKeyOf(const std::string& key, const std::string& spaceId);

}  // namespace velmora
