#pragma once

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/data/repositories/store_handle.h"
#include "app/sync/engine/change_batch.h"
#include "app/sync/engine/fingerprint.h"
#include "app/sync/engine/space_diff.h"
#include "app/sync/engine/space_exchange_turns.h"
#include "app/sync/engine/space_fingerprint.h"
#include "app/sync/engine/stored_snapshot.h"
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
// A record that the snapshot holds and the boxes no longer do is pushed as deleted only when
// this program noted its deletion (deletion_notes.h). Without a note a box lost it: the space
// is pulled in full and the record stored again, so a lost box file never deletes anything
// for the other members.
//
// The engine keeps each space's fingerprint and snapshot between exchanges, with the ids that
// differed at the last diff, so a pass costs what changed since the last one (see
// SpaceFingerprint); the stored snapshot is read again whenever someone else wrote it.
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

  // The eight entities in their order, each with the space's records by id, read in full.
  Fingerprint fingerprintSpace(const std::string& spaceId) const;
  // What the next exchange of the space would send, as diffSpace gives it for the space's
  // fingerprint and its stored snapshot and deletion notes, at the cost of what changed since
  // the last call.
  SpaceDiff pendingDiff(const std::string& spaceId);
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

  // Whether a received record that the box lacks, and whose text equals the snapshot's, is
  // stored again: it was lost here, not deleted.
  using RestoreMissing = std::function<bool(SyncEntity entity, const std::string& id)>;

  // Applies the batch to the boxes, upserts before deletes, and brings the snapshot's entry of
  // every record it changed up to date. A received record whose text equals the snapshot's
  // brings nothing new and leaves the local record as it is (it may hold an unsent edit, or be
  // deleted and not pushed yet), unless restoreMissing says to store it again. A record (or a
  // delete) that cannot be taken, whatever the reason, is logged and skipped; a box that is
  // closed or a write the disk refuses is raised. A new record beyond kMaxSpaceRecords is left
  // out with a WARN line (passedRecordCap). Nothing
  // applied here is noted as deleted by this program.
  int applyChangeBatch(const std::string& spaceId, const ChangeBatch& batch, Fingerprint& snapshot,
                       const RestoreMissing& restoreMissing = {});

  // A batch from the watch loop or a live pull: applied once the space's running exchange has
  // ended, then the snapshot (only when something was applied), version and time are stored.
  // With a remote id, the batch is dropped when the space no longer has it; a batch older than
  // the stored version is always dropped.
  QCoro::Task<int> applyAndRecord(std::string spaceId, ChangeBatch batch,
                                  std::optional<std::string> remoteId = std::nullopt);
  // Everything the server holds for a newly joined space; writes no "sync.at." key.
  QCoro::Task<int> initialPull(SyncServerClient& client, std::string spaceId, std::string remoteId);

  // The most records a team space takes from the server. Real spaces hold thousands; far more
  // comes from a broken or hostile server and would hold the window's thread in every exchange.
  static constexpr std::size_t kMaxSpaceRecords = 100'000;
  static_assert(kMaxBatchChanges >= 2 * kMaxSpaceRecords, "a full space must fit into one batch");
  // Whether the last batch applied to the space left records out for that cap.
  bool passedRecordCap(const std::string& spaceId) const { return overCap_.count(spaceId) > 0; }

  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  class BatchApplier;

  // What the engine keeps of one space between exchanges.
  struct KeptSpace {
    explicit KeptSpace(const std::string& spaceId) : fingerprint(spaceId) {}
    SpaceFingerprint fingerprint;
    // The snapshot as last stored or read by this engine, noting its changes; none when the
    // stored one must be read again.
    std::shared_ptr<Fingerprint> snapshot;
    std::weak_ptr<const store::Box> uiState;
    std::uint64_t uiStateWrites = 0;  // the ui_state journal count once snapshot was known stored
    // The snapshot's change count when this engine last stored it; none when it has not.
    std::optional<std::uint64_t> storedAtChanges;
    // The ids that differed at the last diff against `snapshot`; with a new snapshot, none is
    // known and the diff looks at every id.
    std::vector<std::pair<std::string, std::string>> differing;
    bool differingKnown = false;
    // How ui_state holds `snapshot` (StoredSnapshot): the change texts behind its whole text.
    std::size_t changeTexts = 0;
    std::size_t wholeBytes = 0;
    std::size_t changeBytes = 0;
  };
  // More change texts than this and the snapshot is stored whole again.
  static constexpr std::size_t kMaxSnapshotChangeTexts = 64;
  // Stores what the kept snapshot changed since it was stored, unless the whole text is due;
  // false then.
  static bool storeChangesOnly(KeptSpace& space, store::Box& uiState, const std::string& spaceId);
  StoredSnapshot readSnapshot(const std::string& spaceId) const;
  KeptSpace& kept(const std::string& spaceId) const;
  // The kept snapshot, read again from ui_state when it is not known to be the stored one.
  std::shared_ptr<Fingerprint> keptSnapshot(const std::string& spaceId) const;
  // Whether ui_state still holds what this engine last stored or read of the space's snapshot.
  static bool keptIsStored(KeptSpace& space, const std::shared_ptr<store::Box>& uiState, const std::string& spaceId);
  SpaceDiff diffKept(const std::string& spaceId, const std::shared_ptr<Fingerprint>& snapshot,
                     const deletion_notes::NotedIds& noted);
  // Drops a kept snapshot that was changed and not stored (an exchange that failed or whose
  // answer was dropped), so the next one reads the stored one.
  void dropUnsavedSnapshot(const std::string& spaceId) const;

  // Pulls everything since version 0 and stores the lost records again; those the server does
  // not hold either leave the snapshot, so they are neither asked for again nor deleted.
  QCoro::Task<int> fullPull(SyncServerClient& client, const std::string& spaceId, const std::string& remoteId,
                            std::vector<std::pair<std::string, std::string>> lost);
  // False (and logged) when the space check says the answer's space is gone.
  bool answerStillWanted(const std::string& spaceId, const std::string& remoteId) const;
  // Never lowers the stored version: a lower one would ask the server for changes already here.
  void storeVersion(const std::string& spaceId, std::int64_t version) const;
  void storeTime(const std::string& spaceId) const;

  StoreHandle handle_;
  Clock clock_;
  SpaceCheck spaceCheck_;
  SpaceExchangeTurns turns_;
  std::set<std::string> lossLogged_;
  std::set<std::string> overCap_;
  mutable std::map<std::string, KeptSpace, std::less<>> kept_;
  bool disposed_ = false;
};

}  // namespace velmora
