#include "app/data/store/entry_arena.h"

#include <algorithm>
#include <new>

#include "app/data/store/large_block.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ARENA_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ARENA_POISONING 1
#endif
#endif
#ifdef VELMORA_ARENA_POISONING
#include <sanitizer/asan_interface.h>
#endif

namespace velmora::store {
namespace {

// Chunks start small, since most boxes hold a few entries, and double until they would be
// large blocks; from then on each is 2 MiB, one huge page: a large box then touches one page
// per 2 MiB of entries instead of one per 4 KiB.
constexpr std::size_t kFirstChunk = 16 * 1024;
constexpr std::size_t kLargestChunk = kHugePageBytes;

// Under the address sanitizer, memory that no entry holds is poisoned, so a use of a freed
// entry is caught as it would be with the heap.
void poison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t size) {
#ifdef VELMORA_ARENA_POISONING
  ASAN_POISON_MEMORY_REGION(at, size);
#endif
}
void unpoison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t size) {
#ifdef VELMORA_ARENA_POISONING
  ASAN_UNPOISON_MEMORY_REGION(at, size);
#endif
}

}  // namespace

void EntryArena::ChunkDeleter::operator()(std::byte* chunk) const noexcept {
  unpoison(chunk, size);
  releaseLargeBlock(chunk, size);
}

EntryArena::~EntryArena() = default;

// The size of the chunk taken once `reserved` bytes of chunks are.
std::size_t EntryArena::chunkSizeAfter(std::size_t reserved) const {
  const std::size_t size = reserved == 0 ? kFirstChunk : std::min(2 * reserved, kLargestChunk);
  return size >= kHugeBlocksFrom ? kLargestChunk : size;  // it would take whole huge pages anyway
}

void EntryArena::takeChunk(std::size_t atLeast) {
  const std::size_t size = std::max(chunkSizeAfter(reserved_), atLeast);
  // Only a huge chunk is ever made ahead; asking for another size would drop it.
  auto* chunk = size == kLargestChunk ? static_cast<std::byte*>(nextChunk_.take(size)) : nullptr;
  if (!chunk) chunk = static_cast<std::byte*>(allocateLargeBlock(size, /*hugePages=*/false));
  chunks_.emplace_back(chunk, ChunkDeleter{size});
  poison(chunk, size);
  next_ = chunk;
  end_ = chunk + size;
  reserved_ += size;
  // A box this large goes on growing: its first huge chunk and every one after it are made
  // ready meanwhile. The first is asked for a chunk early: the last small chunk lasts only
  // about 200 puts, too few for the thread on a busy machine, and the put that then touched
  // a fresh huge page itself waited 0.2-5 ms.
  const std::size_t next = chunkSizeAfter(reserved_);
  if (next == kLargestChunk || chunkSizeAfter(reserved_ + next) == kLargestChunk) nextChunk_.prepare(kLargestChunk);
}

void* EntryArena::allocate(std::size_t size) {
  size = roundedSize(size);
  if (size > kMaxBlock) return ::operator new(size);
  FreeBlock*& reused = freeBlocks_[size / kAlignment];
  if (reused != nullptr) {
    FreeBlock* block = reused;
    unpoison(block, size);
    reused = block->next;
    return block;
  }
  if (static_cast<std::size_t>(end_ - next_) < size) takeChunk(size);
  void* block = next_;
  next_ += size;
  unpoison(block, size);
  return block;
}

void EntryArena::release(void* block, std::size_t size) noexcept {
  size = roundedSize(size);
  if (size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeBlocks_[size / kAlignment];
  head = new (block) FreeBlock{head};
  poison(block, size);
}

}  // namespace velmora::store
