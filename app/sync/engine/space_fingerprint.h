#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/sync/engine/fingerprint.h"
#include "app/sync/engine/sync_entity.h"

namespace velmora {

namespace store {
class Box;
}

// The fingerprint of one space, kept between exchanges: each call reads again only the records
// under the keys that the boxes wrote since the last one (every write goes through a box: the
// holders', the sync engine's, an import's), so a pass over an unchanged space reads nothing and
// one edited card costs one record's JSON text. The texts are those of a fresh fingerprint; only
// the order of ids that entered since the last full reading differs.
//
// It reads every record again when it cannot trust what it holds: at first, after forget (a
// full pull), when a box was opened anew, opened with a damaged tail, or wrote more keys than
// its journal keeps, when a board or brainstorm entered or left the space (their cards, labels
// and nodes go with them), and when a record stands under a key other than its id.
class SpaceFingerprint {
 public:
  explicit SpaceFingerprint(std::string spaceId) : spaceId_(std::move(spaceId)) {}

  // Every record of the space read from the boxes, in their key order.
  static Fingerprint readInFull(const std::string& spaceId);

  // Up to date with the boxes. The ids whose text may have changed since the last call are
  // added to changedIds(); a full reading sets readInFull() instead.
  const Fingerprint& current();
  bool wasReadInFull() const { return readInFull_; }
  std::vector<std::pair<std::string, std::string>> takeChangedIds() { return std::exchange(changed_, {}); }

  void forget() { trusted_ = false; }

 private:
  struct BoxSeen {
    std::weak_ptr<const store::Box> box;
    std::uint64_t writes = 0;
  };

  void readAll();
  bool catchUp();
  template <class T>
  bool catchUpEntity(SyncEntity entity, const std::vector<std::string>& keys);
  template <class T>
  bool belongs(const T& record) const;
  void setText(SyncEntity entity, const std::string& id, std::string text);
  void eraseText(SyncEntity entity, const std::string& id);

  std::string spaceId_;
  Fingerprint fingerprint_;
  std::unordered_set<std::string> boardIds_;
  std::unordered_set<std::string> brainstormIds_;
  std::array<BoxSeen, kSyncEntities.size()> seen_{};
  std::vector<std::pair<std::string, std::string>> changed_;
  bool trusted_ = false;
  bool readInFull_ = false;
};

}  // namespace velmora
