#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/data/store/frame.h"
#include "app/data/store/frame_table.h"
#include "app/data/store/indexed_skip_list.h"
#include "app/data/store/key_hash_table.h"

namespace velmora::store {

class Box;

// Every live entry of one box with its decoded value: reads never touch the file.
//
// A hash table answers point lookups, so a get or an overwrite walks no list. The key order
// is kept by a skip list and brought up to date lazily: a new key waits among the pending
// entries until the order is next read, and then all pending keys are sorted and merged in
// one pass. Invariant: every live entry is in the hash table, and either linked in the list
// or pending, never both.
//
// deletedEntries counts the frames in the file that no longer carry a live entry.
//
// A write changes the index inside a transaction before its frames are appended, and then
// commits (the frames are in the file) or cancels (the append failed: the index answers as
// before). Box writes are synchronous, so at most one transaction is ever pending.
class KeyIndex {
 public:
  KeyIndex() = default;
  ~KeyIndex();
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // The box whose records this index holds (records learn it when they enter).
  void setOwner(std::weak_ptr<Box> owner) { owner_ = std::move(owner); }

  const IndexEntry* find(KeyView key) const { return table_.find(key); }
  // Where the entry's frame lies in the box file.
  const LiveFrame& frameOf(const IndexEntry& entry) const { return frames_[entry.frameSlot_]; }
  // Every live entry's frame, by slot: what a compaction takes, and moves when it is done.
  FrameTable& frameTable() { return frames_; }

  // Loading: a frame with a value puts its key, a deletion frame removes it. Each frame that
  // replaces or removes an earlier one counts as a deleted entry.
  void insert(Frame frame);

  // Applies the frames (their values move into the index) and opens their transaction.
  // Returns false when they change nothing. Each frame's length must be known.
  bool beginTransaction(std::span<FrameToWrite> frames);
  // The frames are in the file from byte `offset` on: entries learn where, old frames count
  // as deleted, and records enter and leave the box.
  void commitTransaction(std::int64_t offset);
  // The append failed: every entry is as it was before beginTransaction.
  void cancelTransaction();

  std::size_t length() const { return list_.size() + pending_.size(); }
  std::int64_t deletedEntries() const { return deletedEntries_; }
  void resetDeletedEntries() { deletedEntries_ = 0; }
  void addDeletedEntries(std::int64_t count) { deletedEntries_ += count; }

  // The entries in key order.
  IndexedSkipList::Iterator begin() const;
  IndexedSkipList::Iterator end() const { return list_.end(); }

 private:
  // One frame's change, with what undoing it needs.
  struct Step {
    enum Kind { added, replaced, removed, unchanged } kind;
    IndexEntry* entry;       // added, replaced
    IndexEntryPtr detached;  // removed: the entry, kept until commit for restoring
    StoredValue oldValue;    // replaced: kept, arena text and all, until commit for restoring
    std::int64_t oldOffset = -1;
    std::uint32_t oldLength = 0;
    std::uint32_t frameLength = 0;
  };

  IndexEntry* add(KeyView key, Value value);
  void restore(IndexEntryPtr entry);
  IndexEntryPtr remove(IndexEntry* entry);
  void enter(const IndexEntry& entry) const;
  void leave(const StoredValue& oldValue, const StoredValue* newValue) const;

  // The order is a cache of the entries: reading it may merge the pending ones.
  mutable IndexedSkipList list_;
  // Owned. A deque, so that 100,000 new keys never move all of them to make room.
  mutable std::deque<IndexEntry*> pending_;
  KeyHashTable table_;
  FrameTable frames_;
  std::weak_ptr<Box> owner_;
  std::vector<Step> steps_;  // of the open transaction; kept to be reused
  bool inTransaction_ = false;
  std::int64_t deletedEntries_ = 0;
};

}  // namespace velmora::store
