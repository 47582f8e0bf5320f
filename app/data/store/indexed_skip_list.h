#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>

#include "app/data/store/entry_arena.h"
#include "app/data/store/key.h"
#include "app/data/store/stored_value.h"
#include "app/data/store/value.h"

namespace velmora::store {

// The live entry of one key: its decoded value and the slot of its frame in the key index's
// frame table. Allocated as one block of its list's arena: this header, then `height` forward links, then
// the key's bytes.
struct IndexEntryDeleter;

class IndexEntry {
 public:
  KeyView key() const;
  // The stored value (a copy, for a text kept in the arena).
  Value value() const { return value_.value(); }
  // The value when the entry holds it as one (every record is), else null.
  const Value* heldValue() const { return value_.held(); }

 private:
  friend class IndexedSkipList;
  friend class KeyIndex;
  friend struct IndexEntryDeleter;
  IndexEntry() = default;
  explicit IndexEntry(StoredValue&& taken) : value_(std::move(taken)) {}
  IndexEntry** links() { return reinterpret_cast<IndexEntry**>(this + 1); }
  IndexEntry* const* links() const { return reinterpret_cast<IndexEntry* const*>(this + 1); }
  const char* keyBytes() const { return reinterpret_cast<const char*>(links() + height_); }

  StoredValue value_;
  std::uint32_t frameSlot_ = 0;
  std::uint32_t integerKey_ = 0;
  std::uint32_t pendingSlot_ = 0;  // its place among the key index's entries not yet in order
  std::uint8_t height_ = 1;
  std::uint8_t keySize_ = 0;
  bool isIntegerKey_ = false;
  bool linked_ = false;  // in the list's order
};

// Deletes an entry made by IndexedSkipList: its block and its arena text go back to the list's arena.
struct IndexEntryDeleter {
  EntryArena* arena = nullptr;
  void operator()(IndexEntry* entry) const;
};
using IndexEntryPtr = std::unique_ptr<IndexEntry, IndexEntryDeleter>;

// An ordered skip list of at most 12 levels, in keyComparator order. Invariants: level 0
// links every linked entry in key order; each higher level links a subset of the level
// below; height is the number of levels in use (at least 1). The list owns what it links.
class IndexedSkipList {
 public:
  static constexpr int kMaxHeight = 12;

  IndexedSkipList();
  ~IndexedSkipList();
  IndexedSkipList(const IndexedSkipList&) = delete;
  IndexedSkipList& operator=(const IndexedSkipList&) = delete;

  // A new entry, not linked yet; its height is drawn now.
  IndexEntryPtr makeEntry(KeyView key, Value value);
  // Links entries whose keys ascend and are not in the list, in one pass along the list.
  void linkSorted(std::span<IndexEntry* const> sorted);
  // Unlinks a linked entry and hands it over.
  IndexEntryPtr unlink(IndexEntry* entry);
  // Takes back an entry of this list that is not linked, so that it is freed into the arena.
  IndexEntryPtr adopt(IndexEntry* entry) { return IndexEntryPtr(entry, IndexEntryDeleter{&arena_}); }
  // Where the entries' texts are kept.
  EntryArena& arena() { return arena_; }

  std::size_t size() const { return size_; }

  class Iterator {
   public:
    using value_type = IndexEntry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(IndexEntry* entry) : entry_(entry) {}
    IndexEntry& operator*() const { return *entry_; }
    IndexEntry* operator->() const { return entry_; }
    Iterator& operator++() {
      entry_ = entry_->links()[0];
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(Iterator a, Iterator b) { return a.entry_ == b.entry_; }

   private:
    IndexEntry* entry_ = nullptr;
  };

  Iterator begin() const { return Iterator(head_->links()[0]); }
  Iterator end() const { return Iterator(); }

 private:
  int randomHeight();

  // First, so it outlives every entry, the head's included.
  EntryArena arena_;
  IndexEntryPtr head_;  // holds kMaxHeight links and no key
  int height_ = 1;
  std::size_t size_ = 0;
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace velmora::store
