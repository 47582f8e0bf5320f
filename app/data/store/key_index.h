#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/data/store/frame.h"
#include "app/data/store/indexed_skip_list.h"

namespace velmora::store {

class Box;

// Every live entry of one box, in key order, with its decoded value: reads never touch the
// file. deletedEntries counts the frames in the file that no longer carry a live entry.
//
// A write changes the index inside a transaction before its frames are appended, and then
// commits (the frames are in the file) or cancels (the append failed: the index answers as
// before). Box writes are synchronous, so at most one transaction is ever pending.
class KeyIndex {
 public:
  KeyIndex() = default;
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // The box whose records this index holds (records learn it when they enter).
  void setOwner(std::weak_ptr<Box> owner) { owner_ = std::move(owner); }

  const IndexEntry* find(KeyView key) const { return list_.find(key); }

  // Loading: a frame with a value puts its key, a deletion frame removes it. Each frame that
  // replaces or removes an earlier one counts as a deleted entry.
  void insert(Frame frame);

  // Applies the frames (their values move into the index) and queues their transaction.
  // Returns false when they change nothing. Each frame's length must be known.
  bool beginTransaction(std::vector<Frame>& frames);
  // The frames are in the file from byte `offset` on: entries learn where, old frames count
  // as deleted, and records enter and leave the box.
  void commitTransaction(std::int64_t offset);
  // The append failed: every entry is as it was before beginTransaction.
  void cancelTransaction();

  std::size_t length() const { return list_.size(); }
  std::int64_t deletedEntries() const { return deletedEntries_; }
  void resetDeletedEntries() { deletedEntries_ = 0; }

  IndexedSkipList::Iterator begin() const { return list_.begin(); }
  IndexedSkipList::Iterator end() const { return list_.end(); }

 private:
  // One frame's change, with what undoing it needs.
  struct Step {
    enum Kind { added, replaced, removed, unchanged } kind;
    IndexEntry* entry;       // added, replaced
    IndexEntryPtr detached;  // removed: the entry, kept until commit for relinking
    Value oldValue;          // replaced
    std::int64_t oldOffset = -1;
    std::uint32_t oldLength = 0;
    std::uint32_t frameLength = 0;
  };

  void enter(const IndexEntry& entry) const;
  void leave(const Value& oldValue, const Value* newValue) const;

  IndexedSkipList list_;
  std::weak_ptr<Box> owner_;
  std::optional<std::vector<Step>> pending_;
  std::int64_t deletedEntries_ = 0;
};

}  // namespace velmora::store
