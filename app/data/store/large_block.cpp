/*
 * Hands out large memory blocks by two routes chosen from the requested size alone: big ones are
 * rounded up to whole huge pages, the rest come from the heap as asked. Release repeats the same
 * calculation, so it needs the original size to pick the matching route and length.
 */
#include "app/data/store/large_block.h"

#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#else
#include <cstring>
#endif

namespace velmora::store {
namespace {

constexpr std::size_t kSmallBlockAlignment = 16;

bool onHugePages(std::size_t size) { return size >= kHugeBlocksFrom; }

// 300 KiB becomes 2 MiB and 2 MiB plus one byte becomes 4 MiB, while 100 KiB stays as it is.
std::size_t largeBlockBytes(std::size_t size) {
  return onHugePages(size) ? (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes : size;
}

std::align_val_t largeBlockAlignment(std::size_t size) {
  return std::align_val_t(onHugePages(size) ? kHugePageBytes : kSmallBlockAlignment);
}

#ifdef __linux__
// Mapped afresh, one huge page more than asked, and cut to a 2 MiB boundary.
void* mapHugeBlock(std::size_t bytes, bool hugePages) {
  void* mapped = ::mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  // If the mapping starts 0.5 MiB past a boundary, 1.5 MiB is cut here and 0.5 MiB at the tail. An
  // aligned start loses the whole extra page at the tail.
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + kHugePageBytes - aligned; tail > 0) {
    ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  }
  void* block = reinterpret_cast<void*>(aligned);
  if (hugePages) ::madvise(block, bytes, MADV_HUGEPAGE);  // only advice: without huge pages the block is plain memory
  return block;
}
#endif

}  // namespace

void* allocateLargeBlock(std::size_t size, [[maybe_unused]] bool hugePages) {
  const std::size_t bytes = largeBlockBytes(size);
#ifdef __linux__
  if (onHugePages(size)) return mapHugeBlock(bytes, hugePages);
#endif
  void* block = ::operator new(bytes, largeBlockAlignment(size));
#ifndef __linux__
  // operator new does not clear memory, but callers rely on big blocks being zeroed.
  if (onHugePages(size)) std::memset(block, 0, bytes);
#endif
  return block;
}

void releaseLargeBlock(void* block, std::size_t size) noexcept {
#ifdef __linux__
  if (onHugePages(size)) {
    ::munmap(block, largeBlockBytes(size));
    return;
  }
#endif
  ::operator delete(block, largeBlockBytes(size), largeBlockAlignment(size));
}

}  // namespace velmora::store
