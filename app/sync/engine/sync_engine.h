#pragma once

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/data/records/date_time.h"
#include "app/data/repositories/store_handle.h"
#include "app/sync/engine/change_batch.h"
#include "app/sync/engine/fingerprint.h"
#include "app/sync/engine/space_exchange_turns.h"
#include "app/sync/engine/sync_entity.h"

namespace velmora {

class SyncServerClient;

// Keeps team spaces of the open profile in step with the sync server. There is no change log:
// an exchange compares the space's records, as JSON texts (the fingerprint), with the texts
// stored after the last exchange (the snapshot), sends what differs, applies the server's
// answer and stores the new snapshot and version under the space's "sync." keys in ui_state.
//
// Unsent local edits are never folded into a snapshot: a new snapshot is the stored one with
// only the exchanged records changed, so an edit made while a request waits is still found by
// the next diff. The exchanges of one space run one at a time. A batch only changes records of
// the space it is for; categories are shared by every space.
//
// Box access is synchronous and goes straight to the boxes, past the list holders and the edit
// right; callers reload the lists afterwards. Requests are coroutines on the UI thread. The
// engine lives for one storage generation; once disposed, its exchanges store nothing more.
class SyncEngine : public std::enable_shared_from_this<SyncEngine> {
 public:
  using Clock = std::function<DateTime()>;
  // Whether the local space still exists with that remote id. An answer for a space that was
  // deleted or re-joined while its request waited is dropped, so it cannot bring records back.
  using SpaceCheck = std::function<bool(const std::string& spaceId, const std::string& remoteId)>;

  explicit SyncEngine(StoreHandle handle, Clock clock = {}, SpaceCheck spaceCheck = {});
  ~SyncEngine();
  SyncEngine(const SyncEngine&) = delete;
  SyncEngine& operator=(const SyncEngine&) = delete;

  // The eight entities in their order, each with the space's records by id.
  Fingerprint fingerprintSpace(const std::string& spaceId) const;
  void saveSyncSnapshot(const std::string& spaceId, const Fingerprint& snapshot) const;
  // Empty when missing; a stored text that is not a snapshot is logged and read as empty, so
  // the next exchange sends the space's records again instead of failing for good.
  Fingerprint loadSyncSnapshot(const std::string& spaceId) const;
  std::int64_t readSyncVersion(const std::string& spaceId) const;

  // One exchange: pushes the difference (or pulls when there is none) and applies the answer.
  // Returns the number of applied changes.
  QCoro::Task<int> syncSpace(SyncServerClient& client, std::string spaceId, std::string remoteId);
  static QCoro::Task<ChangeBatch> pullChanges(SyncServerClient& client, std::string remoteId, std::int64_t since);
  static QCoro::Task<ChangeBatch> pushChanges(SyncServerClient& client, std::string remoteId, std::int64_t since,
                                              nlohmann::ordered_json upserts, nlohmann::ordered_json deletes);

  // Applies the batch to the boxes, upserts before deletes, and brings the snapshot's entry of
  // every record it changed up to date. A received record whose text equals the snapshot's
  // brings nothing new and leaves the local record as it is (it may hold an unsent edit); with
  // restoreMissing such a record is stored again when the box lacks it. A record that its
  // reader rejects is logged and skipped; a failing delete or box write is raised.
  int applyChangeBatch(const std::string& spaceId, const ChangeBatch& batch, Fingerprint& snapshot,
                       const std::set<SyncEntity>& restoreMissing = {});

  // A batch from the watch loop or a live pull: applied once the space's running exchange has
  // ended, then the snapshot (only when something was applied), version and time are stored.
  // With a remote id, the batch is dropped when the space no longer has it.
  QCoro::Task<int> applyAndRecord(std::string spaceId, ChangeBatch batch,
                                  std::optional<std::string> remoteId = std::nullopt);
  // Everything the server holds for a newly joined space; writes no "sync.at." key.
  QCoro::Task<int> initialPull(SyncServerClient& client, std::string spaceId, std::string remoteId);

  void dispose();
  bool isDisposed() const { return disposed_; }
  bool isExchangeRunning(const std::string& spaceId) const { return turns_.isRunning(spaceId); }

 private:
  class BatchApplier;

  // The entities whose boxes lost records at this start and whose full pull for the space has
  // not run yet.
  std::set<SyncEntity> entitiesAwaitingFullPull(const std::string& spaceId) const;
  // Pulls everything since version 0 and stores it again where a box lost it.
  QCoro::Task<int> fullPull(SyncServerClient& client, const std::string& spaceId, const std::string& remoteId,
                            std::set<SyncEntity> restoreMissing);
  // False (and logged) when the space check says the answer's space is gone.
  bool answerStillWanted(const std::string& spaceId, const std::string& remoteId) const;
  void storeVersion(const std::string& spaceId, std::int64_t version) const;
  void storeTime(const std::string& spaceId) const;

  StoreHandle handle_;
  Clock clock_;
  SpaceCheck spaceCheck_;
  SpaceExchangeTurns turns_;
  std::set<std::string> fullyPulledSpaces_;
  std::set<std::string> recoveryLogged_;
  bool disposed_ = false;
};

}  // namespace velmora
