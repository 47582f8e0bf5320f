#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/data/store/block_ahead.h"

namespace velmora::store {

// The memory of one box's index entries. Blocks are cut from large chunks, so a put costs no
// heap allocation, and the entries of a box lie together instead of among every other
// allocation of the process. A freed block is kept for the next entry of its size: an entry
// removed or restored by a transaction, or deleted by the user, makes room for the next one.
// Every chunk goes back at once when the arena goes, with the box's index.
class EntryArena {
 public:
  static constexpr std::size_t kAlignment = 16;
  // Blocks up to this size come from chunks; an index entry is always smaller.
  static constexpr std::size_t kMaxBlock = 1024;

  EntryArena() = default;
  ~EntryArena();
  EntryArena(const EntryArena&) = delete;
  EntryArena& operator=(const EntryArena&) = delete;

  void* allocate(std::size_t size);
  // The block must come from allocate with the same size.
  void release(void* block, std::size_t size) noexcept;

  // The bytes of all chunks taken so far.
  std::size_t reservedBytes() const { return reserved_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct ChunkDeleter {
    std::size_t size;
    void operator()(std::byte* chunk) const noexcept;
  };
  using Chunk = std::unique_ptr<std::byte, ChunkDeleter>;

  static std::size_t roundedSize(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }
  void takeChunk(std::size_t atLeast);
  std::size_t chunkSizeAfter(std::size_t reserved) const;

  std::vector<Chunk> chunks_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::size_t reserved_ = 0;
  std::array<FreeBlock*, kMaxBlock / kAlignment + 1> freeBlocks_{};
  BlockAhead nextChunk_;  // once chunks are huge pages, the next one, made ready meanwhile
};

}  // namespace velmora::store
