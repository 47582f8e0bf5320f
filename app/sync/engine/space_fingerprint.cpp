/*
 * Keeps the texts of one space's records up to date without reading every box each time. current
 * first tries catchUp, which asks the write journals for the keys written since the counts in
 * seen_ and rereads only those records; where that is not enough, readAll rebuilds everything.
 * Both paths rely on boardIds_ and brainstormIds_ to tell which tasks, labels and nodes belong to
 * the space. Changes caught up are listed in changed_, which a full reading empties.
 */
#include "app/sync/engine/space_fingerprint.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "app/data/repositories/box_accessors.h"
#include "app/data/store/box.h"
#include "app/data/store/write_journal.h"
#include "app/sync/engine/space_owners.h"
#include "app/sync/engine/sync_records.h"

namespace velmora {

namespace {

std::size_t slotOf(SyncEntity entity) {
  // The entity must be in kSyncEntities; for any other the result is one past the last slot.
  return static_cast<std::size_t>(std::find(kSyncEntities.begin(), kSyncEntities.end(), entity) -
                                  kSyncEntities.begin());
}

}  // namespace

Fingerprint SpaceFingerprint::readInFull(const std::string& spaceId) {
  // The move is spelled out because a member of a local object is not moved implicitly on return.
  SpaceFingerprint space(spaceId);
  space.readAll();
  return std::move(space.fingerprint_);
}

void SpaceFingerprint::readAll() {
  // The journal counts are taken first: a write during the reading is read again next time.
  for (const SyncEntity entity : kSyncEntities) {
    visitSyncEntity(entity, [&]<class T>(std::type_identity<T>) {
      const store::Box& box = SyncRecordKind<T>::box().box();
      seen_[slotOf(entity)] = {box.weak_from_this(), store::writesOf(box).count()};
    });
  }
  fingerprint_ = Fingerprint();
  boardIds_.clear();
  brainstormIds_.clear();
  // Adding all entities up front fixes their order and leaves one without records present but
  // empty.
  for (const SyncEntity entity : kSyncEntities) fingerprint_.of(syncEntityName(entity));

  // Boards and brainstorms are read before the rest, because belongs checks tasks and labels
  // against boardIds_ and nodes against brainstormIds_.
  RecordTexts& boards = fingerprint_.of("boards");
  for (const Board& board : boardsBox().values()) {
    if (spaceOfRecord(board.spaceId()) != spaceId_) continue;
    boards.set(board.id(), syncTextOf(board));
    boardIds_.insert(board.id());
  }
  RecordTexts& brainstorms = fingerprint_.of("brainstorms");
  for (const Brainstorm& brainstorm : brainstormsBox().values()) {
    if (spaceOfRecord(brainstorm.spaceId()) != spaceId_) continue;
    brainstorms.set(brainstorm.id(), syncTextOf(brainstorm));
    brainstormIds_.insert(brainstorm.id());
  }
  RecordTexts& tasks = fingerprint_.of("tasks");
  for (const Task& task : tasksBox().values()) {
    if (belongs(task)) tasks.set(task.id(), syncTextOf(task));
  }
  RecordTexts& folders = fingerprint_.of("folders");
  for (const Folder& folder : foldersBox().values()) {
    if (belongs(folder)) folders.set(folder.id(), syncTextOf(folder));
  }
  RecordTexts& events = fingerprint_.of("events");
  for (const Event& event : eventsBox().values()) {
    if (belongs(event)) events.set(event.id(), syncTextOf(event));
  }
  RecordTexts& nodes = fingerprint_.of("nodes");
  for (const MindMapNode& node : nodesBox().values()) {
    if (belongs(node)) nodes.set(node.id(), syncTextOf(node));
  }
  RecordTexts& labels = fingerprint_.of("labels");
  for (const Label& label : labelsBox().values()) {
    if (belongs(label)) labels.set(label.id(), syncTextOf(label));
  }
  RecordTexts& categories = fingerprint_.of("categories");
  for (const Category& category : categoriesBox().values()) categories.set(category.id(), syncTextOf(category));
}

template <class T>
bool SpaceFingerprint::belongs(const T& record) const {
  if constexpr (std::is_same_v<T, Board> || std::is_same_v<T, Brainstorm> || std::is_same_v<T, Folder> ||
                std::is_same_v<T, Event>) {
    return spaceOfRecord(record.spaceId()) == spaceId_;
  } else if constexpr (std::is_same_v<T, Task>) {
    return boardIds_.count(record.boardId()) > 0;
  } else if constexpr (std::is_same_v<T, MindMapNode>) {
    return brainstormIds_.count(record.mindmapId()) > 0;
  } else if constexpr (std::is_same_v<T, Label>) {
    // A label without a board belongs to no space.
    return record.boardId() && boardIds_.count(*record.boardId()) > 0;
  } else {
    return true;  // categories are shared by every space
  }
}

const Fingerprint& SpaceFingerprint::current() {
  readInFull_ = false;
  if (!trusted_ || !catchUp()) {
    readAll();
    // A catchUp that gave up may already have listed some ids. They would cover only part of what
    // the rebuild changed, so the list starts empty.
    changed_.clear();
    trusted_ = true;
    readInFull_ = true;
  }
  return fingerprint_;
}

bool SpaceFingerprint::catchUp() {
  std::array<std::vector<std::string>, kSyncEntities.size()> keys;
  std::array<std::uint64_t, kSyncEntities.size()> counts{};
  for (const SyncEntity entity : kSyncEntities) {
    const bool known = visitSyncEntity(entity, [&]<class T>(std::type_identity<T>) {
      const store::Box& box = SyncRecordKind<T>::box().box();
      const BoxSeen& seen = seen_[slotOf(entity)];
      // The stored count belongs to one box object. If that object is gone or another has taken
      // its place, the count says nothing about which keys were written.
      if (box.recoveredAtOpen() || seen.box.lock().get() != &box) return false;
      std::optional<std::vector<store::Key>> written = store::writesOf(box).keysSince(seen.writes);
      if (!written) return false;
      counts[slotOf(entity)] = store::writesOf(box).count();
      std::unordered_set<std::string> once;
      for (const store::Key& key : *written) {
        // Texts are kept under text ids, so an integer key cannot be matched to an entry and calls
        // for a full reading.
        if (key.isInteger()) return false;
        if (once.insert(key.text()).second) keys[slotOf(entity)].push_back(key.text());
      }
      return true;
    });
    if (!known) return false;
  }
  // Boards and brainstorms first: one that enters or leaves the space takes its cards, labels
  // or nodes along, which only a full reading finds.
  for (const SyncEntity entity : kSyncEntities) {
    const bool caughtUp = visitSyncEntity(
        entity, [&]<class T>(std::type_identity<T>) { return catchUpEntity<T>(entity, keys[slotOf(entity)]); });
    if (!caughtUp) return false;
  }
  // These are the counts from before the records were reread, not the present ones, so a write
  // made in between is picked up by the next call.
  for (const SyncEntity entity : kSyncEntities) seen_[slotOf(entity)].writes = counts[slotOf(entity)];
  return true;
}

template <class T>
bool SpaceFingerprint::catchUpEntity(SyncEntity entity, const std::vector<std::string>& keys) {
  const RecordBox<T> box = SyncRecordKind<T>::box();
  for (const std::string& key : keys) {
    const std::optional<T> record = box.get(key);
    // readAll files a record under its own id and this loop under its key; if the two differ, only
    // a full reading gives the right entry.
    if (record && record->id() != key) return false;
    // A deleted record and one that now belongs to another space both give false here and end in
    // eraseText.
    const bool in = record && belongs(*record);
    if constexpr (std::is_same_v<T, Board>) {
      // If board b1 moves to another space, in is false while boardIds_ still holds b1, so the
      // catch-up gives up. A change that leaves b1 in the space only replaces its text.
      if (in != (boardIds_.count(key) > 0)) return false;
    }
    if constexpr (std::is_same_v<T, Brainstorm>) {
      if (in != (brainstormIds_.count(key) > 0)) return false;
    }
    if (in) {
      setText(entity, key, syncTextOf(*record));
    } else {
      eraseText(entity, key);
    }
  }
  return true;
}

void SpaceFingerprint::setText(SyncEntity entity, const std::string& id, std::string text) {
  RecordTexts& texts = fingerprint_.of(syncEntityName(entity));
  const std::string* old = texts.find(id);
  // A write that left the text the same is not listed as a change.
  if (old && *old == text) return;
  // A new id goes to the end, which may differ from its place in a full reading. diffSpaceAt sorts
  // its upserts by key and so does not depend on this order.
  texts.set(id, std::move(text));
  changed_.emplace_back(syncEntityName(entity), id);
}

void SpaceFingerprint::eraseText(SyncEntity entity, const std::string& id) {
  RecordTexts& texts = fingerprint_.of(syncEntityName(entity));
  // Writes to records of other spaces come through here too; their ids have no text to erase and
  // are not listed.
  if (!texts.find(id)) return;
  texts.erase(id);
  changed_.emplace_back(syncEntityName(entity), id);
}

}  // namespace velmora
