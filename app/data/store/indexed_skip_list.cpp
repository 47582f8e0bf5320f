#include "app/data/store/indexed_skip_list.h"

#include <bit>
#include <cstring>
#include <new>

namespace velmora::store {

KeyView IndexEntry::key() const {
  if (isIntegerKey_) return KeyView(integerKey_);
  return KeyView(std::string_view(keyBytes(), keySize_));
}

void IndexEntryDeleter::operator()(IndexEntry* entry) const {
  entry->~IndexEntry();
  ::operator delete(static_cast<void*>(entry));
}

namespace {

// One block per entry: the header, its links and, for a text key, the key's bytes.
std::size_t blockSize(int height, std::size_t keyBytes) {
  return sizeof(IndexEntry) + height * sizeof(IndexEntry*) + keyBytes;
}

}  // namespace

IndexedSkipList::IndexedSkipList() {
  void* block = ::operator new(blockSize(kMaxHeight, 0));
  head_.reset(new (block) IndexEntry());
  head_->height_ = kMaxHeight;
  std::memset(head_->links(), 0, kMaxHeight * sizeof(IndexEntry*));
}

IndexedSkipList::~IndexedSkipList() {
  for (IndexEntry* entry = head_->links()[0]; entry;) {
    IndexEntry* next = entry->links()[0];
    IndexEntryDeleter()(entry);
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

IndexEntry* IndexedSkipList::find(KeyView key) const {
  const IndexEntry* node = head_.get();
  for (int level = height_ - 1; level >= 0; --level) {
    for (IndexEntry* next = node->links()[level]; next && next->key() < key; next = next->links()[level]) {
      node = next;
    }
  }
  IndexEntry* candidate = node->links()[0];
  return candidate && candidate->key() == key ? candidate : nullptr;
}

IndexedSkipList::Path IndexedSkipList::locate(KeyView key) {
  Path path;
  path.before.fill(head_.get());
  IndexEntry* node = head_.get();
  for (int level = height_ - 1; level >= 0; --level) {
    for (IndexEntry* next = node->links()[level]; next && next->key() < key; next = next->links()[level]) {
      node = next;
    }
    path.before[level] = node;
  }
  IndexEntry* candidate = node->links()[0];
  path.found = candidate && candidate->key() == key ? candidate : nullptr;
  return path;
}

IndexEntry* IndexedSkipList::insert(Path& path, KeyView key, Value value) {
  const int height = randomHeight();
  const std::size_t keyBytes = key.isInteger() ? 0 : key.text().size();
  void* block = ::operator new(blockSize(height, keyBytes));
  auto* entry = new (block) IndexEntry();
  entry->value = std::move(value);
  entry->height_ = static_cast<std::uint8_t>(height);
  if (key.isInteger()) {
    entry->isIntegerKey_ = true;
    entry->integerKey_ = static_cast<std::uint32_t>(key.integer());
  } else {
    entry->keySize_ = static_cast<std::uint8_t>(keyBytes);
    std::memcpy(const_cast<char*>(entry->keyBytes()), key.text().data(), keyBytes);
  }
  for (int level = 0; level < height; ++level) {
    entry->links()[level] = path.before[level]->links()[level];
    path.before[level]->links()[level] = entry;
  }
  ++size_;
  path.found = entry;
  return entry;
}

IndexEntryPtr IndexedSkipList::remove(Path& path) {
  IndexEntry* entry = path.found;
  for (int level = 0; level < entry->height_; ++level) {
    path.before[level]->links()[level] = entry->links()[level];
  }
  while (height_ > 1 && head_->links()[height_ - 1] == nullptr) --height_;
  --size_;
  path.found = nullptr;
  return IndexEntryPtr(entry);
}

void IndexedSkipList::relink(IndexEntryPtr entry) {
  height_ = std::max<int>(height_, entry->height_);
  Path path = locate(entry->key());
  IndexEntry* raw = entry.release();
  for (int level = 0; level < raw->height_; ++level) {
    raw->links()[level] = path.before[level]->links()[level];
    path.before[level]->links()[level] = raw;
  }
  ++size_;
}

}  // namespace velmora::store
