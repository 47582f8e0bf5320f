#include "app/data/store/key_hash_table.h"

#include <functional>
#include <new>
#include <string_view>

#include "app/data/store/indexed_skip_list.h"
#include "app/data/store/large_block.h"

namespace velmora::store {

KeyHashTable::KeyHashTable() : slots_(makeSlots(16)), mask_(15) {}

KeyHashTable::~KeyHashTable() { freeSlots(slots_, mask_ + 1); }

KeyHashTable::Slot* KeyHashTable::makeSlots(std::size_t capacity) {
  void* memory = allocateLargeBlock(capacity * sizeof(Slot));
  Slot* slots = static_cast<Slot*>(memory);
  for (std::size_t i = 0; i < capacity; ++i) new (slots + i) Slot{0, nullptr};
  return slots;
}

void KeyHashTable::freeSlots(Slot* slots, std::size_t capacity) noexcept {
  releaseLargeBlock(slots, capacity * sizeof(Slot));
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

IndexEntry* KeyHashTable::find(KeyView key) const {
  const std::uint64_t h = hash(key);
  for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
    const Slot& slot = slots_[i];
    if (!slot.entry) return nullptr;
    if (slot.hash == h && slot.entry->key() == key) return slot.entry;
  }
}

void KeyHashTable::place(std::uint64_t h, IndexEntry* entry) {
  std::size_t i = h & mask_;
  while (slots_[i].entry) i = (i + 1) & mask_;
  slots_[i] = {h, entry};
}

void KeyHashTable::insert(IndexEntry* entry) {
  if (2 * (size_ + 1) > mask_ + 1) grow();
  place(hash(entry->key()), entry);
  ++size_;
}

void KeyHashTable::grow() {
  Slot* const old = slots_;
  const std::size_t oldCapacity = mask_ + 1;
  slots_ = makeSlots(2 * oldCapacity);
  mask_ = 2 * oldCapacity - 1;
  for (std::size_t i = 0; i < oldCapacity; ++i) {
    if (old[i].entry) place(old[i].hash, old[i].entry);
  }
  freeSlots(old, oldCapacity);
}

void KeyHashTable::erase(const IndexEntry* entry) {
  std::size_t i = hash(entry->key()) & mask_;
  while (slots_[i].entry != entry) i = (i + 1) & mask_;
  // Shift later members of the probe run back into the hole, so no lookup stops early.
  for (std::size_t next = (i + 1) & mask_; slots_[next].entry; next = (next + 1) & mask_) {
    const std::size_t home = slots_[next].hash & mask_;
    const bool homeBetween = i <= next ? (home > i && home <= next) : (home > i || home <= next);
    if (!homeBetween) {
      slots_[i] = slots_[next];
      i = next;
    }
  }
  slots_[i] = {0, nullptr};
  --size_;
}

}  // namespace velmora::store
