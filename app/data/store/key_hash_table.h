#pragma once

#include <cstddef>
#include <cstdint>

#include "app/data/store/block_ahead.h"
#include "app/data/store/key.h"

namespace velmora::store {

class IndexEntry;

// Point lookups of the key index: an open-addressing table from key to entry, beside the
// skip list that keeps the order. Linear probing, at most half full, deletion by shifting
// back (no tombstones). Each slot keeps its key's hash, so probes rarely touch an entry.
//
// Growing moves the entries into the doubled table a few runs at a time, with each insert
// and erase, instead of all at once: rehashing 65,000 keys in one go held a single put for
// 10-20 ms. Until the old table is empty, lookups try the new table, then the old one. Whole
// probe runs (the cells between two free ones) move together, so no lookup in the old table
// stops early at a slot that was emptied under it.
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
  struct Table {
    Slot* cells = nullptr;
    std::size_t mask = 0;  // capacity - 1; capacity is a power of two
    IndexEntry* find(KeyView key, std::uint64_t hash) const;
    void place(std::uint64_t hash, IndexEntry* entry);
    bool erase(const IndexEntry* entry, std::uint64_t hash);
  };
  void grow();
  void moveSomeRuns();
  // Free cells, from large-block memory: a big table lies on huge pages.
  static Table makeTable(std::size_t capacity);
  static void fillFree(void* cells, std::size_t bytes);
  static void freeTable(Table& table) noexcept;

  Table table_;
  Table old_;  // being emptied into table_ while its cells are set
  std::size_t oldNext_ = 0;  // the next old slot to move; every old slot before it is free
  std::size_t oldLeft_ = 0;  // old cells not looked at yet
  std::size_t size_ = 0;
  BlockAhead nextCells_;  // the cells of the doubled table, made ready as the table nears half full
};

}  // namespace velmora::store
