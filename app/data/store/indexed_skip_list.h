#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "app/data/store/key.h"
#include "app/data/store/value.h"

namespace velmora::store {

// The live frame of one key: its decoded value and where its bytes lie in the box file.
// Allocated as one block: this header, then `height` forward links, then the key's bytes.
class IndexEntry {
 public:
  KeyView key() const;

  Value value;
  std::int64_t offset = -1;
  std::uint32_t length = 0;

 private:
  friend class IndexedSkipList;
  IndexEntry() = default;
  IndexEntry** links() { return reinterpret_cast<IndexEntry**>(this + 1); }
  IndexEntry* const* links() const { return reinterpret_cast<IndexEntry* const*>(this + 1); }
  const char* keyBytes() const { return reinterpret_cast<const char*>(links() + height_); }

  std::uint32_t integerKey_ = 0;
  std::uint8_t height_ = 1;
  std::uint8_t keySize_ = 0;
  bool isIntegerKey_ = false;
};

// Deletes an entry made by IndexedSkipList (its block is not a plain `new`).
struct IndexEntryDeleter {
  void operator()(IndexEntry* entry) const;
};
using IndexEntryPtr = std::unique_ptr<IndexEntry, IndexEntryDeleter>;

// An ordered skip list of at most 12 levels from key to entry, in keyComparator order.
// Invariants: level 0 links every entry in key order; each higher level links a subset of
// the level below; height is the number of levels in use (at least 1).
class IndexedSkipList {
 public:
  static constexpr int kMaxHeight = 12;

  IndexedSkipList();
  ~IndexedSkipList();
  IndexedSkipList(const IndexedSkipList&) = delete;
  IndexedSkipList& operator=(const IndexedSkipList&) = delete;

  // The last entry of each level that sorts before a key: where it is, or would go.
  struct Path {
    std::array<IndexEntry*, kMaxHeight> before;
    IndexEntry* found;  // the key's entry, or null
  };

  IndexEntry* find(KeyView key) const;
  Path locate(KeyView key);
  // Links a new entry for a key that is not in the list, where locate found its place.
  IndexEntry* insert(Path& path, KeyView key, Value value);
  // Unlinks path.found and hands it over, so that it can be linked again by relink.
  IndexEntryPtr remove(Path& path);
  void relink(IndexEntryPtr entry);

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

  IndexEntryPtr head_;  // holds kMaxHeight links and no key
  int height_ = 1;
  std::size_t size_ = 0;
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace velmora::store
