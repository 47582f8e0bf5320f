#include "app/data/store/indexed_skip_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace velmora::store {

KeyView IndexEntry::key() const {
  if (isIntegerKey_) return KeyView(integerKey_);
  return KeyView(std::string_view(keyBytes(), keySize_));
}

namespace {

// One block per entry: the header, its links and, for a text key, the key's bytes.
std::size_t blockSize(int height, std::size_t keyBytes) {
  return sizeof(IndexEntry) + height * sizeof(IndexEntry*) + keyBytes;
}

// Keys are at most 255 bytes, so every entry fits a block of the arena's chunks.
static_assert(sizeof(IndexEntry) + IndexedSkipList::kMaxHeight * sizeof(IndexEntry*) + 255 <=
              EntryArena::kMaxBlock);

}  // namespace

void IndexEntryDeleter::operator()(IndexEntry* entry) const {
  const std::size_t size = blockSize(entry->height_, entry->keySize_);
  entry->value_.release(*arena);
  entry->~IndexEntry();
  arena->release(entry, size);
}

IndexedSkipList::IndexedSkipList() {
  void* block = arena_.allocate(blockSize(kMaxHeight, 0));
  head_ = IndexEntryPtr(new (block) IndexEntry(), IndexEntryDeleter{&arena_});
  head_->height_ = kMaxHeight;
  std::memset(head_->links(), 0, kMaxHeight * sizeof(IndexEntry*));
}

IndexedSkipList::~IndexedSkipList() {
  for (IndexEntry* entry = head_->links()[0]; entry;) {
    IndexEntry* next = entry->links()[0];
    IndexEntryDeleter{&arena_}(entry);
    entry = next;
  }
}

// A fair coin flipped while it shows tails, one level per tail, at most 11 more levels.
// Reaching the list's height gives exactly one level more than the height.
int IndexedSkipList::randomHeight() {
  random_ ^= random_ << 13;  // xorshift64: each bit a coin
  random_ ^= random_ >> 7;
  random_ ^= random_ << 17;
  int height = 1 + std::min(std::countr_one(random_), kMaxHeight - 1);
  if (height >= height_) {
    height = std::min(height_ + 1, kMaxHeight);
    height_ = height;
  }
  return height;
}

IndexEntryPtr IndexedSkipList::makeEntry(KeyView key, Value value) {
  const int height = randomHeight();
  const std::size_t keyBytes = key.isInteger() ? 0 : key.text().size();
  void* block = arena_.allocate(blockSize(height, keyBytes));
  IndexEntry* made;
  try {
    made = new (block) IndexEntry(StoredValue(std::move(value), arena_));
  } catch (...) {
    arena_.release(block, blockSize(height, keyBytes));
    throw;
  }
  IndexEntryPtr entry(made, IndexEntryDeleter{&arena_});
  entry->height_ = static_cast<std::uint8_t>(height);
  if (key.isInteger()) {
    entry->isIntegerKey_ = true;
    entry->integerKey_ = static_cast<std::uint32_t>(key.integer());
  } else {
    entry->keySize_ = static_cast<std::uint8_t>(keyBytes);
    std::memcpy(const_cast<char*>(entry->keyBytes()), key.text().data(), keyBytes);
  }
  return entry;
}

void IndexedSkipList::linkSorted(std::span<IndexEntry* const> sorted) {
  // before[level]: the last node on that level whose key sorts before the next entry's. Keys
  // ascend, so each search goes on from where the last one stopped.
  std::array<IndexEntry*, kMaxHeight> before;
  before.fill(head_.get());
  for (IndexEntry* entry : sorted) {
    height_ = std::max<int>(height_, entry->height_);
    const KeyView key = entry->key();
    for (int level = kMaxHeight - 1; level >= 0; --level) {
      // Start from the further of this level's last stop and the stop just found above.
      IndexEntry* node = before[level];
      if (level + 1 < kMaxHeight) {
        IndexEntry* above = before[level + 1];
        if (above != head_.get() && (node == head_.get() || node->key() < above->key())) node = above;
      }
      for (IndexEntry* next = node->links()[level]; next && next->key() < key; next = next->links()[level]) {
        node = next;
      }
      before[level] = node;
    }
    for (int level = 0; level < entry->height_; ++level) {
      entry->links()[level] = before[level]->links()[level];
      before[level]->links()[level] = entry;
      before[level] = entry;
    }
    entry->linked_ = true;
    ++size_;
  }
}

IndexEntryPtr IndexedSkipList::unlink(IndexEntry* entry) {
  const KeyView key = entry->key();
  IndexEntry* node = head_.get();
  for (int level = height_ - 1; level >= 0; --level) {
    for (IndexEntry* next = node->links()[level]; next && next->key() < key; next = next->links()[level]) {
      node = next;
    }
    if (level < entry->height_) node->links()[level] = entry->links()[level];
  }
  while (height_ > 1 && head_->links()[height_ - 1] == nullptr) --height_;
  entry->linked_ = false;
  --size_;
  return adopt(entry);
}

}  // namespace velmora::store
