#pragma once

#include <cstddef>
#include <cstdint>

#include "app/data/store/key.h"

namespace velmora::store {

class IndexEntry;

// Point lookups of the key index: an open-addressing table from key to entry, beside the
// skip list that keeps the order. Linear probing, at most half full, deletion by shifting
// back (no tombstones). Each slot keeps its key's hash, so probes rarely touch an entry.
class KeyHashTable {
 public:
  KeyHashTable();
  ~KeyHashTable();
  KeyHashTable(const KeyHashTable&) = delete;
  KeyHashTable& operator=(const KeyHashTable&) = delete;

  IndexEntry* find(KeyView key) const;
  void insert(IndexEntry* entry);  // the entry's key must not be in the table
  void erase(const IndexEntry* entry);

  static std::uint64_t hash(KeyView key);

 private:
  struct Slot {
    std::uint64_t hash;
    IndexEntry* entry;  // null: free
  };
  void grow();
  void place(std::uint64_t hash, IndexEntry* entry);
  // Free slots, from large-block memory: a big table lies on huge pages.
  static Slot* makeSlots(std::size_t capacity);
  static void freeSlots(Slot* slots, std::size_t capacity) noexcept;

  Slot* slots_;
  std::size_t mask_;  // capacity - 1; capacity is a power of two
  std::size_t size_ = 0;
};

}  // namespace velmora::store
