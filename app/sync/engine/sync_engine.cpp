#include "app/sync/engine/sync_engine.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/data/records/bounded_json.h"
#include "app/data/records/json_fields.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/deletion_notes.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/data/store/write_journal.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/stack_trace.h"
#include "app/sync/engine/space_diff.h"
#include "app/sync/engine/space_owners.h"
#include "app/sync/engine/sync_records.h"
#include "app/sync/remote_path.h"
#include "app/model/service/sync_server_client.h"

namespace velmora {

namespace {

using EngineJson = nlohmann::ordered_json;

// Runs the action when the scope ends without disarm: an exchange that raised or was dropped.
class UnlessDone {
 public:
  explicit UnlessDone(std::function<void()> action) : action_(std::move(action)) {}
  ~UnlessDone() {
    if (action_) action_();
  }
  UnlessDone(const UnlessDone&) = delete;
  UnlessDone& operator=(const UnlessDone&) = delete;
  void disarm() { action_ = nullptr; }

 private:
  std::function<void()> action_;
};

std::string entityNameOf(SyncEntity entity) { return std::string(syncEntityName(entity)); }

// The snapshot as stored: the eight entities in their order, each present even when empty.
std::string snapshotText(const Fingerprint& snapshot) {
  std::vector<std::string_view> entities;
  for (const SyncEntity entity : kSyncEntities) entities.push_back(syncEntityName(entity));
  return snapshot.toJsonText(entities);
}

}  // namespace

// Applies one batch for one space and keeps the space owners and the snapshot in step.
class SyncEngine::BatchApplier {
 public:
  BatchApplier(const std::string& spaceId, Fingerprint& snapshot, const RestoreMissing& restoreMissing)
      : spaceId_(spaceId), snapshot_(snapshot), restoreMissing_(restoreMissing), owners_(SpaceOwners::read()) {}

  int apply(const ChangeBatch& batch) {
    // What the server sends is no deletion of this program's, nor a move out of the space.
    const deletion_notes::Paused notesPaused;
    for (const auto& [entity, texts] : snapshot_.entities()) spaceRecords_ += texts.size();
    int count = 0;
    for (const auto& [name, records] : batch.upserts) {
      const std::optional<SyncEntity> entity = syncEntityNamed(name);
      for (const EngineJson& record : records) {
        if (!entity) {
          ++count;
          continue;
        }
        const bool stored = onItsOwn(*entity, name, [&] {
          if (holdsCutValue(record)) throw std::runtime_error("the record " + tooDeepReason(JsonLimits{}.maxDepth));
          return visitSyncEntity(*entity, [&]<class T>(std::type_identity<T>) { return upsert<T>(*entity, record); });
        });
        if (stored) ++count;
      }
    }
    for (const auto& [name, ids] : batch.deletes) {
      const std::optional<SyncEntity> entity = syncEntityNamed(name);
      for (const std::string& id : ids) {
        if (!entity) {
          ++count;
          continue;
        }
        const bool removed = onItsOwn(*entity, name, [&] {
          return visitSyncEntity(*entity, [&]<class T>(std::type_identity<T>) { return remove<T>(*entity, id); });
        });
        if (removed) ++count;
      }
    }
    if (leftOut_ > 0) {
      logWarning("Space " + spaceId_ + " hält mehr als " + std::to_string(kMaxSpaceRecords) + " Einträge: " +
                 std::to_string(leftOut_) + " weitere vom Server nicht übernommen");
    }
    if (skipped_ > kSkipsLogged) {
      logError("Konnte " + std::to_string(skipped_ - kSkipsLogged) + " weitere Einträge nicht übernehmen", std::nullopt,
               std::nullopt);
    }
    refreshSnapshot();
    return count;
  }

 private:
  // One record that cannot be taken (its reader refuses it, its id is no valid key, …) is
  // skipped with one log line, so it cannot hold back the records after it and the version:
  // otherwise every member's client would ask for the same batch again and fail on it forever.
  // A failure of the box itself (closed, a write the disk refused) is no fault of the record and
  // ends the apply, so that the version stays and nothing received is lost.
  template <class Step>
  bool onItsOwn(SyncEntity entity, const std::string& name, Step step) {
    try {
      return step();
    } catch (const std::system_error&) {
      throw;
    } catch (const std::exception& error) {
      const bool boxOpen = visitSyncEntity(
          entity, [&]<class T>(std::type_identity<T>) { return SyncRecordKind<T>::box().box().isOpen(); });
      if (!boxOpen) throw;
      // A batch of thousands of bad records would otherwise write thousands of lines.
      if (++skipped_ <= kSkipsLogged) {
        logError("Konnte " + logExcerpt(name) + " nicht übernehmen", logExcerpt(error.what()), std::nullopt);
      }
      return false;
    }
  }

  template <class T>
  std::optional<std::string> ownerOf(const T& record) const {
    if constexpr (std::is_same_v<T, Category>) {
      return spaceId_;  // shared by every space
    } else {
      return owners_.ownerOf(record);
    }
  }
  bool isForeign(const std::optional<std::string>& owner) const { return owner && *owner != spaceId_; }

  template <class T>
  bool upsert(SyncEntity entity, const EngineJson& object) {
    using Kind = SyncRecordKind<T>;
    const T record = Kind::placed(Kind::read(object), spaceId_);
    const std::string& id = record.id();
    const RecordBox<T> box = Kind::box();
    const std::optional<T> local = box.get(id);
    // Checks both the record that would be replaced and, for tasks, labels and nodes, the
    // board or brainstorm that the received one attaches to.
    if ((local && isForeign(ownerOf(*local))) || isForeign(ownerOf(record))) {
      logInfo("Nicht übernommen: " + entityNameOf(entity) + " " + logExcerpt(id) + " gehört zu einem anderen Space");
      return false;
    }
    const std::string* known = snapshot_.text(syncEntityName(entity), id);
    if (known && *known == syncTextOf(record)) {
      // Nothing new from the server; the local record may hold an edit (or a deletion) that
      // has not been sent yet, unless its box lost it.
      if (local || !restoreMissing_ || !restoreMissing_(entity, id)) return false;
    }
    const bool grows = !known && !local;
    if (grows && spaceRecords_ >= kMaxSpaceRecords) {
      ++leftOut_;
      return false;
    }
    box.put(record);
    if (grows) ++spaceRecords_;
    if constexpr (std::is_same_v<T, Board>) owners_.setBoard(id, spaceId_);
    if constexpr (std::is_same_v<T, Brainstorm>) owners_.setBrainstorm(id, spaceId_);
    touched_.emplace_back(entity, id);
    return true;
  }

  template <class T>
  bool remove(SyncEntity entity, const std::string& id) {
    const RecordBox<T> box = SyncRecordKind<T>::box();
    if (const std::optional<T> local = box.get(id); local && isForeign(ownerOf(*local))) {
      logInfo("Nicht gelöscht: " + entityNameOf(entity) + " " + logExcerpt(id) + " gehört zu einem anderen Space");
      return false;
    }
    box.remove(id);
    touched_.emplace_back(entity, id);
    if constexpr (std::is_same_v<T, Board>) {
      owners_.removeBoard(id);
      const RecordBox<Task> tasks = tasksBox();
      for (const Task& task : tasks.values()) {
        if (task.boardId() != id) continue;
        tasks.remove(task.id());
        touched_.emplace_back(SyncEntity::tasks, task.id());
      }
    }
    // The nodes of a deleted brainstorm stay until their own deletes arrive.
    if constexpr (std::is_same_v<T, Brainstorm>) owners_.removeBrainstorm(id);
    if constexpr (std::is_same_v<T, Category>) deletion_notes::recordCategoryDeletedIn(spaceId_, id);
    return true;
  }

  // The snapshot takes the text of every record the batch changed as it is stored now, or
  // loses it when the record is gone or not in this space.
  void refreshSnapshot() {
    for (const auto& [entity, id] : touched_) {
      RecordTexts& texts = snapshot_.of(syncEntityName(entity));
      visitSyncEntity(entity, [&]<class T>(std::type_identity<T>) {
        const std::optional<T> local = SyncRecordKind<T>::box().get(id);
        if (local && ownerOf(*local) == spaceId_) {
          texts.set(id, syncTextOf(*local));
        } else {
          texts.erase(id);
        }
      });
    }
  }

  const std::string& spaceId_;
  Fingerprint& snapshot_;
  const RestoreMissing& restoreMissing_;
  SpaceOwners owners_;
  std::vector<std::pair<SyncEntity, std::string>> touched_;
  static constexpr int kSkipsLogged = 20;
  int skipped_ = 0;
  std::size_t spaceRecords_ = 0;  // in the snapshot, and new ones stored since
  std::size_t leftOut_ = 0;       // new records left out for the cap

 public:
  bool leftRecordsOut() const { return leftOut_ > 0; }
};

SyncEngine::SyncEngine(StoreHandle handle, Clock clock, SpaceCheck spaceCheck)
    : handle_(handle), clock_(std::move(clock)), spaceCheck_(std::move(spaceCheck)) {}

bool SyncEngine::answerStillWanted(const std::string& spaceId, const std::string& remoteId) const {
  if (!spaceCheck_ || spaceCheck_(spaceId, remoteId)) return true;
  logInfo("Antwort für entfernten Space verworfen: " + spaceId);
  return false;
}

SyncEngine::~SyncEngine() = default;

Fingerprint SyncEngine::fingerprintSpace(const std::string& spaceId) const {
  return SpaceFingerprint::readInFull(spaceId);
}

SyncEngine::KeptSpace& SyncEngine::kept(const std::string& spaceId) const {
  return kept_.try_emplace(spaceId, spaceId).first->second;
}

bool SyncEngine::keptIsStored(KeptSpace& space, const std::shared_ptr<store::Box>& uiState,
                              const std::string& spaceId) {
  if (!space.snapshot || space.uiState.lock() != uiState) return false;
  const store::WriteJournal& writes = store::writesOf(*uiState);
  const std::optional<std::vector<store::Key>> written = writes.keysSince(space.uiStateWrites);
  if (!written) return false;
  for (const store::Key& key : *written) {
    if (isSnapshotKeyOf(store::toString(key), spaceId)) return false;
  }
  space.uiStateWrites = writes.count();
  return true;
}

std::shared_ptr<Fingerprint> SyncEngine::keptSnapshot(const std::string& spaceId) const {
  KeptSpace& space = kept(spaceId);
  const std::shared_ptr<store::Box> uiState = uiStateBox();
  if (keptIsStored(space, uiState, spaceId)) return space.snapshot;
  StoredSnapshot stored = readSnapshot(spaceId);
  space.snapshot = std::make_shared<Fingerprint>(std::move(stored.fingerprint));
  space.snapshot->noteChanges();
  space.snapshot->keepUnstored();
  space.uiState = uiState;
  space.uiStateWrites = store::writesOf(*uiState).count();
  space.storedAtChanges = space.snapshot->changes();
  space.changeTexts = stored.changeTexts;
  space.wholeBytes = stored.wholeBytes;
  space.changeBytes = stored.changeBytes;
  space.differingKnown = false;
  return space.snapshot;
}

SpaceDiff SyncEngine::diffKept(const std::string& spaceId, const std::shared_ptr<Fingerprint>& snapshot,
                               const deletion_notes::NotedIds& noted) {
  KeptSpace& space = kept(spaceId);
  const Fingerprint& current = space.fingerprint.current();
  std::vector<std::pair<std::string, std::string>> candidates = space.fingerprint.takeChangedIds();
  for (auto& id : snapshot->takeNotedIds()) candidates.push_back(std::move(id));
  SpaceDiff diff;
  if (space.fingerprint.wasReadInFull() || !space.differingKnown || space.snapshot != snapshot) {
    diff = diffSpace(current, *snapshot, noted);
  } else {
    // Only an id that differed last time, or whose text changed on either side since, can
    // differ now.
    for (const auto& id : space.differing) candidates.push_back(id);
    diff = diffSpaceAt(current, *snapshot, noted, candidates);
  }
  space.differing.clear();
  for (const auto& [entity, id, text] : diff.pushed) space.differing.emplace_back(entity, id);
  for (const auto& entry : diff.removed) space.differing.push_back(entry);
  for (const auto& entry : diff.lost) space.differing.push_back(entry);
  space.differingKnown = space.snapshot == snapshot;
  return diff;
}

SpaceDiff SyncEngine::pendingDiff(const std::string& spaceId) {
  const std::shared_ptr<Fingerprint> snapshot = keptSnapshot(spaceId);
  return diffKept(spaceId, snapshot, deletion_notes::read(spaceId));
}

void SyncEngine::dropUnsavedSnapshot(const std::string& spaceId) const {
  KeptSpace& space = kept(spaceId);
  if (space.snapshot && space.snapshot->hasNotedIds()) space.snapshot.reset();
}

void SyncEngine::saveSyncSnapshot(const std::string& spaceId, const Fingerprint& snapshot) const {
  const std::shared_ptr<store::Box> uiState = uiStateBox();
  KeptSpace& space = kept(spaceId);
  const bool keptOne = space.snapshot.get() == &snapshot && space.uiState.lock() == uiState;
  // The kept snapshot is the stored one with the changes it keeps since: those are all an
  // exchange has to write.
  if (keptOne && keptIsStored(space, uiState, spaceId)) {
    try {
      if (storeChangesOnly(space, *uiState, spaceId)) return;
    } catch (...) {
      // Its changes are taken: only a reading tells again what is stored.
      space.snapshot.reset();
      throw;
    }
  }
  std::string text = snapshotText(snapshot);
  const std::size_t wholeBytes = text.size();
  try {
    storeWholeSnapshot(*uiState, spaceId, std::move(text));
  } catch (...) {
    if (keptOne) space.snapshot.reset();
    throw;
  }
  // The kept snapshot stays when it is the one stored; another one stored replaces it on the
  // next reading.
  if (keptOne) {
    space.snapshot->keepUnstored();
    space.uiStateWrites = store::writesOf(*uiState).count();
    space.storedAtChanges = snapshot.changes();
    space.changeTexts = 0;
    space.wholeBytes = wholeBytes;
    space.changeBytes = 0;
  } else {
    space.snapshot.reset();
    space.storedAtChanges.reset();
  }
}

bool SyncEngine::storeChangesOnly(KeptSpace& space, store::Box& uiState, const std::string& spaceId) {
  Fingerprint& snapshot = *space.snapshot;
  // An exchange that changed nothing in the kept snapshot (a pass with nothing to push or pull)
  // writes nothing.
  if (space.storedAtChanges == snapshot.changes()) return true;
  std::string changes = snapshot.takeChangesJsonText();
  space.storedAtChanges = snapshot.changes();
  if (changes == "{}") return true;  // changed and changed back
  // Past half the whole text, or past a few dozen exchanges, the whole text is written again:
  // a reading then applies few changes, and the box holds about what the space holds.
  if (space.changeTexts >= kMaxSnapshotChangeTexts || space.changeBytes + changes.size() > space.wholeBytes / 2) {
    return false;
  }
  space.changeBytes += changes.size();
  storeSnapshotChanges(uiState, spaceId, ++space.changeTexts, std::move(changes));
  space.uiStateWrites = store::writesOf(uiState).count();
  return true;
}

Fingerprint SyncEngine::loadSyncSnapshot(const std::string& spaceId) const {
  return std::move(readSnapshot(spaceId).fingerprint);
}

StoredSnapshot SyncEngine::readSnapshot(const std::string& spaceId) const {
  StoredSnapshot stored = readStoredSnapshot(*uiStateBox(), spaceId);
  if (stored.unreadable) logError("Sync-Stand von " + spaceId + " unlesbar", *stored.unreadable);
  return stored;
}

std::int64_t SyncEngine::readSyncVersion(const std::string& spaceId) const {
  const store::Value value = uiStateBox()->getValue(syncVersionKey(spaceId));
  if (const std::int64_t* version = value.getIf<std::int64_t>()) return *version;
  return 0;
}

void SyncEngine::storeVersion(const std::string& spaceId, std::int64_t version) const {
  if (version < readSyncVersion(spaceId)) return;
  uiStateBox()->putValue(syncVersionKey(spaceId), store::Value(version));
}

void SyncEngine::storeTime(const std::string& spaceId) const {
  const DateTime now = clock_ ? clock_() : DateTime::now();
  uiStateBox()->putValue(syncAtKey(spaceId), store::Value(now.toLocal().toIsoString()));
}

int SyncEngine::applyChangeBatch(const std::string& spaceId, const ChangeBatch& batch, Fingerprint& snapshot,
                                 const RestoreMissing& restoreMissing) {
  BatchApplier applier(spaceId, snapshot, restoreMissing);
  const int count = applier.apply(batch);
  if (applier.leftRecordsOut()) {
    overCap_.insert(spaceId);
  } else {
    overCap_.erase(spaceId);
  }
  return count;
}

QCoro::Task<ChangeBatch> SyncEngine::pullChanges(SyncServerClient& client, std::string remoteId, std::int64_t since) {
  SyncServerClient::Query query{{"since", std::to_string(since)}};
  JsonObject answer = co_await client.getJson(spacePath(remoteId, "/pull"), std::move(query));
  co_return parseChangeBatch(std::move(answer));
}

QCoro::Task<ChangeBatch> SyncEngine::pushChanges(SyncServerClient& client, std::string remoteId, std::int64_t since,
                                                 EngineJson upserts, EngineJson deletes) {
  EngineJson body = EngineJson::object();
  body["since"] = since;
  body["upserts"] = std::move(upserts);
  body["deletes"] = std::move(deletes);
  JsonObject answer = co_await client.postJson(spacePath(remoteId, "/push"), std::move(body));
  co_return parseChangeBatch(std::move(answer));
}

QCoro::Task<int> SyncEngine::syncSpace(SyncServerClient& client, std::string spaceId, std::string remoteId) {
  const std::shared_ptr<SyncEngine> self = shared_from_this();
  const SpaceExchangeTurns::SpaceTurn turn = co_await turns_.take(spaceId);
  if (disposed_) co_return 0;

  int applied = 0;
  UnlessDone unsaved([this, spaceId] { dropUnsavedSnapshot(spaceId); });
  std::shared_ptr<Fingerprint> snapshot = keptSnapshot(spaceId);
  deletion_notes::NotedIds noted = deletion_notes::read(spaceId);
  SpaceDiff diff = diffKept(spaceId, snapshot, noted);
  if (!diff.lost.empty()) {
    // Fetched first, so that no member loses what this box lost.
    applied += co_await fullPull(client, spaceId, remoteId, std::move(diff.lost));
    if (disposed_) co_return applied;
    snapshot = keptSnapshot(spaceId);
    noted = deletion_notes::read(spaceId);
    diff = diffKept(spaceId, snapshot, noted);
    // What is still missing was not on the server either: nothing to delete or to restore.
    for (const auto& [entity, id] : diff.lost) snapshot->of(entity).erase(id);
  }
  // Notes of records that are back (an undo) or were never sent stand for nothing any more; the
  // ones this push carries are dropped once the server has them.
  const deletion_notes::NotedIds carried = diff.removedIds();
  deletion_notes::NotedIds spent;
  for (const auto& [entity, ids] : noted) {
    const auto sent = carried.find(entity);
    for (const std::string& id : ids) {
      if (sent == carried.end() || !sent->second.count(id)) spent[entity].insert(id);
    }
  }
  if (!spent.empty()) deletion_notes::forget(spaceId, spent);

  const std::int64_t since = readSyncVersion(spaceId);
  ChangeBatch batch;
  if (diff.empty()) {
    batch = co_await pullChanges(client, remoteId, since);
  } else {
    batch = co_await pushChanges(client, remoteId, since, diff.upserts, diff.deletes);
  }
  if (disposed_ || !answerStillWanted(spaceId, remoteId)) co_return applied;
  if (!carried.empty()) deletion_notes::forget(spaceId, carried);

  // The snapshot learns what the server now has from us, not what the boxes hold meanwhile.
  for (const auto& [entity, id, text] : diff.pushed) snapshot->of(entity).set(id, text);
  for (const auto& [entity, id] : diff.removed) snapshot->of(entity).erase(id);
  applied += applyChangeBatch(spaceId, batch, *snapshot);
  saveSyncSnapshot(spaceId, *snapshot);
  unsaved.disarm();
  storeVersion(spaceId, batch.version);
  storeTime(spaceId);
  co_return applied;
}

QCoro::Task<int> SyncEngine::fullPull(SyncServerClient& client, const std::string& spaceId,
                                      const std::string& remoteId,
                                      std::vector<std::pair<std::string, std::string>> lost) {
  if (lossLogged_.insert(spaceId).second) {
    std::string names;
    for (const SyncEntity entity : kSyncEntities) {
      const std::string name = entityNameOf(entity);
      const bool hit = std::any_of(lost.begin(), lost.end(), [&](const auto& entry) { return entry.first == name; });
      if (hit) names += (names.empty() ? "" : ", ") + name;
    }
    logWarning("Einträge fehlen ohne Löschvermerk: " + spaceId + " holt alle Einträge neu, statt " + names +
               " als gelöscht zu senden");
  }
  std::set<std::pair<std::string, std::string>> missing(lost.begin(), lost.end());
  const RestoreMissing restore = [&missing](SyncEntity entity, const std::string& id) {
    return missing.count({entityNameOf(entity), id}) > 0;
  };
  const ChangeBatch batch = co_await pullChanges(client, remoteId, 0);
  if (disposed_ || !answerStillWanted(spaceId, remoteId)) co_return 0;
  UnlessDone unsaved([this, spaceId] { dropUnsavedSnapshot(spaceId); });
  const std::shared_ptr<Fingerprint> snapshot = keptSnapshot(spaceId);
  const int applied = applyChangeBatch(spaceId, batch, *snapshot, restore);
  saveSyncSnapshot(spaceId, *snapshot);
  unsaved.disarm();
  storeVersion(spaceId, batch.version);
  // A full pull is read in full afterwards, whatever the journals say.
  kept(spaceId).fingerprint.forget();
  co_return applied;
}

QCoro::Task<int> SyncEngine::applyAndRecord(std::string spaceId, ChangeBatch batch,
                                            std::optional<std::string> remoteId) {
  const std::shared_ptr<SyncEngine> self = shared_from_this();
  const SpaceExchangeTurns::SpaceTurn turn = co_await turns_.take(spaceId);
  if (disposed_ || (remoteId && !answerStillWanted(spaceId, *remoteId))) co_return 0;
  // An exchange that ended before this batch (while it waited for its turn, or while its
  // request was still out) answered with everything up to a later version; the older batch
  // would put older records over newer ones and unsent edits.
  if (const std::int64_t stored = readSyncVersion(spaceId); batch.version < stored) {
    logInfo("Überholte Änderungen für " + spaceId + " verworfen (Version " + std::to_string(batch.version) +
            ", gespeichert " + std::to_string(stored) + ")");
    co_return 0;
  }
  UnlessDone unsaved([this, spaceId] { dropUnsavedSnapshot(spaceId); });
  const std::shared_ptr<Fingerprint> snapshot = keptSnapshot(spaceId);
  const int applied = applyChangeBatch(spaceId, batch, *snapshot);
  if (applied > 0) {
    saveSyncSnapshot(spaceId, *snapshot);
    unsaved.disarm();
  }
  storeVersion(spaceId, batch.version);
  storeTime(spaceId);
  co_return applied;
}

QCoro::Task<int> SyncEngine::initialPull(SyncServerClient& client, std::string spaceId, std::string remoteId) {
  const std::shared_ptr<SyncEngine> self = shared_from_this();
  const SpaceExchangeTurns::SpaceTurn turn = co_await turns_.take(spaceId);
  if (disposed_) co_return 0;
  const ChangeBatch batch = co_await pullChanges(client, remoteId, 0);
  if (disposed_ || !answerStillWanted(spaceId, remoteId)) co_return 0;
  UnlessDone unsaved([this, spaceId] { dropUnsavedSnapshot(spaceId); });
  const std::shared_ptr<Fingerprint> snapshot = keptSnapshot(spaceId);
  // Everything the server holds belongs here, also what an earlier stay in the space left
  // in the snapshot.
  const RestoreMissing everything = [](SyncEntity, const std::string&) { return true; };
  const int applied = applyChangeBatch(spaceId, batch, *snapshot, everything);
  saveSyncSnapshot(spaceId, *snapshot);
  unsaved.disarm();
  kept(spaceId).fingerprint.forget();
  // The space starts afresh from the server's version, even below one an earlier stay left.
  uiStateBox()->putValue(syncVersionKey(spaceId), store::Value(batch.version));
  co_return applied;
}

void SyncEngine::dispose() {
  if (disposed_) return;
  disposed_ = true;
  turns_.wakeAll();
}

}  // namespace velmora
