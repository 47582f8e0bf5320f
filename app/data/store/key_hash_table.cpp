#include "app/data/store/key_hash_table.h"

#include <functional>
#include <new>
#include <string_view>

#include "app/data/store/indexed_skip_list.h"
#include "app/data/store/large_block.h"

namespace velmora::store {
namespace {

// Old cells looked at per insert or erase while a grown table fills. Growing starts at half
// of the old capacity and the new table is half full only after as many inserts again, so
// any budget above 2 empties the old table in time; this one does it within a sixteenth.
constexpr std::size_t kSlotsMovedPerChange = 32;
// From this share of the capacity on, the doubled table's cells are made ready ahead: late
// enough that a box holding steady keeps no second table, early enough (a sixteenth of the
// capacity in inserts) for the thread to be done long before the table grows. A small table's
// sixteenth is too few inserts for that on a busy machine (512 at 8,192 cells: the first huge
// table was then late, and the put that grew it faulted its pages in itself), so it starts at
// least this many inserts before the growth.
constexpr std::size_t kPrepareNextFromSixteenths = 7;
constexpr std::size_t kPrepareNextInsertsAhead = 2048;

// An entry's text lies in the arena right behind the entry (both are cut from the arena one
// after the other), so a get reads a run of a few cache lines. Asked for at once, they arrive
// together instead of the text's lines only once the entry's pointer to them has been read.
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kLinesFetchedAhead = 8;

void prefetchEntry(const IndexEntry* entry) {
  const char* at = reinterpret_cast<const char*>(entry);
  for (std::size_t line = 0; line < kLinesFetchedAhead; ++line) __builtin_prefetch(at + line * kCacheLine);
}

}  // namespace

KeyHashTable::KeyHashTable() : table_(makeTable(16)) {}

KeyHashTable::~KeyHashTable() {
  freeTable(table_);
  freeTable(old_);
}

void KeyHashTable::fillFree(void* memory, std::size_t bytes) {
  Slot* cells = static_cast<Slot*>(memory);
  for (std::size_t i = 0; i < bytes / sizeof(Slot); ++i) new (cells + i) Slot{0, nullptr};
}

KeyHashTable::Table KeyHashTable::makeTable(std::size_t capacity) {
  const std::size_t bytes = capacity * sizeof(Slot);
  void* memory = allocateLargeBlock(bytes, /*hugePages=*/false);  // touched by the writing thread
  // A huge block is zeroed, all free slots: filling it here touched every page of a doubled
  // table of 4 MiB in the one put that grew it, when the block made ahead was late.
  if (bytes < kHugeBlocksFrom) fillFree(memory, bytes);
  return Table{static_cast<Slot*>(memory), capacity - 1};
}

void KeyHashTable::freeTable(Table& table) noexcept {
  if (table.cells) releaseLargeBlock(table.cells, (table.mask + 1) * sizeof(Slot));
  table = Table{};
}

std::uint64_t KeyHashTable::hash(KeyView key) {
  if (key.isInteger()) {  // a 64-bit mix; integer keys are often consecutive
    std::uint64_t x = static_cast<std::uint64_t>(key.integer()) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  return std::hash<std::string_view>()(key.text()) ^ 0x5555555555555555ull;  // texts never equal integers
}

IndexEntry* KeyHashTable::Table::find(KeyView key, std::uint64_t h) const {
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const Slot& slot = cells[i];
    if (!slot.entry) return nullptr;
    if (slot.hash == h) {
      prefetchEntry(slot.entry);
      if (slot.entry->key() == key) return slot.entry;
    }
  }
}

void KeyHashTable::Table::place(std::uint64_t h, IndexEntry* entry) {
  std::size_t i = h & mask;
  while (cells[i].entry) i = (i + 1) & mask;
  cells[i] = {h, entry};
}

bool KeyHashTable::Table::erase(const IndexEntry* entry, std::uint64_t h) {
  std::size_t i = h & mask;
  while (cells[i].entry != entry) {
    if (!cells[i].entry) return false;
    i = (i + 1) & mask;
  }
  // Shift later members of the probe run back into the hole, so no lookup stops early.
  for (std::size_t next = (i + 1) & mask; cells[next].entry; next = (next + 1) & mask) {
    const std::size_t home = cells[next].hash & mask;
    const bool homeBetween = i <= next ? (home > i && home <= next) : (home > i || home <= next);
    if (!homeBetween) {
      cells[i] = cells[next];
      i = next;
    }
  }
  cells[i] = {0, nullptr};
  return true;
}

IndexEntry* KeyHashTable::find(KeyView key) const {
  const std::uint64_t h = hash(key);
  if (IndexEntry* found = table_.find(key, h)) return found;
  return old_.cells ? old_.find(key, h) : nullptr;
}

void KeyHashTable::insert(IndexEntry* entry) {
  if (old_.cells) moveSomeRuns();
  if (2 * (size_ + 1) > table_.mask + 1) grow();
  table_.place(hash(entry->key()), entry);
  ++size_;
  const std::size_t capacity = table_.mask + 1;
  const bool nearGrowth = 16 * size_ >= kPrepareNextFromSixteenths * capacity || 2 * (size_ + kPrepareNextInsertsAhead) >= capacity;
  if (capacity * sizeof(Slot) >= kHugeBlocksFrom / 2 && nearGrowth) {
    nextCells_.prepare(2 * capacity * sizeof(Slot), &KeyHashTable::fillFree);
  }
}

void KeyHashTable::erase(const IndexEntry* entry) {
  const std::uint64_t h = hash(entry->key());
  if (!table_.erase(entry, h) && old_.cells) old_.erase(entry, h);
  --size_;
  if (old_.cells) moveSomeRuns();
}

void KeyHashTable::grow() {
  while (old_.cells) moveSomeRuns();  // never two old tables
  const std::size_t capacity = table_.mask + 1;
  old_ = table_;
  if (void* ready = nextCells_.take(2 * capacity * sizeof(Slot))) {
    table_ = Table{static_cast<Slot*>(ready), 2 * capacity - 1};
  } else {
    table_ = makeTable(2 * capacity);
  }
  // Moving starts at a free slot, so no probe run is split between the first and the last move.
  oldNext_ = 0;
  while (old_.cells[oldNext_].entry) ++oldNext_;
  oldLeft_ = capacity;
}

void KeyHashTable::moveSomeRuns() {
  std::size_t looked = 0;
  while (oldLeft_ > 0 && looked < kSlotsMovedPerChange) {
    // A free slot ends a run: only there may the moving pause.
    do {
      Slot& slot = old_.cells[oldNext_];
      if (slot.entry) {
        table_.place(slot.hash, slot.entry);
        slot = {0, nullptr};
      }
      oldNext_ = (oldNext_ + 1) & old_.mask;
      --oldLeft_;
      ++looked;
    } while (oldLeft_ > 0 && old_.cells[oldNext_].entry);
  }
  if (oldLeft_ == 0) freeTable(old_);
}

}  // namespace velmora::store
