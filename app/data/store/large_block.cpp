#include "app/data/store/large_block.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace velmora::store {
namespace {

constexpr std::size_t kSmallBlockAlignment = 16;

bool onHugePages(std::size_t size) { return size >= kHugeBlocksFrom; }

std::size_t largeBlockBytes(std::size_t size) {
  return onHugePages(size) ? (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes : size;
}

std::align_val_t largeBlockAlignment(std::size_t size) {
  return std::align_val_t(onHugePages(size) ? kHugePageBytes : kSmallBlockAlignment);
}

}  // namespace

void* allocateLargeBlock(std::size_t size) {
  const std::size_t bytes = largeBlockBytes(size);
  void* block = ::operator new(bytes, largeBlockAlignment(size));
#ifdef __linux__
  // Only advice: without huge pages the block is plain memory.
  if (onHugePages(size)) ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void releaseLargeBlock(void* block, std::size_t size) noexcept {
  ::operator delete(block, largeBlockBytes(size), largeBlockAlignment(size));
}

}  // namespace velmora::store
