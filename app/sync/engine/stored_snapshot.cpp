/*
 * Keeps a space's snapshot in ui_state as one whole text plus numbered change texts, so that an
 * exchange can store only what it changed. Reading starts from the whole text and applies the
 * changes in ascending order; storing a new whole text retires them.
 */
#include "app/sync/engine/stored_snapshot.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"

namespace velmora {

namespace {

// The change keys stored for the space, in order: their count, up to the first one missing.
std::size_t countChangeKeys(const store::Box& uiState, const std::string& spaceId) {
  // Numbers start at 1 and a gap ends the count: with keys 1, 2 and 4 stored, the result is 2.
  std::size_t count = 0;
  while (readText(uiState, syncSnapshotChangesKey(spaceId, count + 1))) ++count;
  return count;
}

}  // namespace

StoredSnapshot readStoredSnapshot(const store::Box& uiState, const std::string& spaceId) {
  StoredSnapshot stored;
  const std::optional<std::string> whole = readText(uiState, syncSnapshotKey(spaceId));
  stored.changeTexts = countChangeKeys(uiState, spaceId);
  // With wholeBytes left at 0, the engine's next save that has changes writes a whole text, not
  // another change key.
  if (!whole) return stored;
  try {
    stored.fingerprint = Fingerprint::fromJsonText(*whole);
    stored.wholeBytes = whole->size();
    for (std::size_t number = 1; number <= stored.changeTexts; ++number) {
      const std::optional<std::string> changes = readText(uiState, syncSnapshotChangesKey(spaceId, number));
      // Emptied with a whole text stored over them, and not yet deleted.
      if (!changes || changes->empty()) continue;
      stored.fingerprint.applyChangesJsonText(*changes);
      stored.changeBytes += changes->size();
    }
  } catch (const std::exception& error) {
    stored.unreadable = error.what();
    // Changes applied before the failure are dropped too, so no half-built snapshot gets out;
    // changeTexts keeps its count.
    stored.fingerprint = Fingerprint();
    stored.wholeBytes = stored.changeBytes = 0;
  }
  return stored;
}

void storeWholeSnapshot(store::Box& uiState, const std::string& spaceId, std::string text) {
  const std::size_t changeTexts = countChangeKeys(uiState, spaceId);
  if (changeTexts == 0) {
    uiState.putValue(syncSnapshotKey(spaceId), store::Value(std::move(text)));
    return;
  }
  std::vector<std::pair<store::Key, store::Value>> batch;
  std::vector<store::Key> changeKeys;
  batch.emplace_back(store::Key(syncSnapshotKey(spaceId)), store::Value(std::move(text)));
  for (std::size_t number = 1; number <= changeTexts; ++number) {
    changeKeys.emplace_back(syncSnapshotChangesKey(spaceId, number));
    batch.emplace_back(changeKeys.back(), store::Value(std::string()));
  }
  uiState.putAllValues(std::move(batch));
  // A stop before this delete leaves empty texts, which reading skips but still counts.
  uiState.deleteKeys(changeKeys);
}

void storeSnapshotChanges(store::Box& uiState, const std::string& spaceId, std::size_t number, std::string text) {
  uiState.putValue(syncSnapshotChangesKey(spaceId, number), store::Value(std::move(text)));
}

bool isSnapshotKeyOf(const std::string& key, const std::string& spaceId) {
  if (key == syncSnapshotKey(spaceId)) return true;
  const std::string prefix = "sync.snapshotChanges.";
  const std::string suffix = "." + spaceId;
  // The strict size test keeps prefix and suffix from overlapping: for space "a",
  // "sync.snapshotChanges.3.a" has 24 characters, more than 21 + 2.
  return key.size() > prefix.size() + suffix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
         key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace velmora
