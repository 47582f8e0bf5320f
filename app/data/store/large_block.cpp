#include "app/data/store/large_block.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace velmora::store {
namespace {

constexpr std::size_t kSmallBlockAlignment = 16;

std::align_val_t largeBlockAlignment(std::size_t size) {
  return std::align_val_t(size >= kHugePageBytes ? kHugePageBytes : kSmallBlockAlignment);
}

}  // namespace

void* allocateLargeBlock(std::size_t size) {
  void* block = ::operator new(size, largeBlockAlignment(size));
#ifdef __linux__
  // Only advice: without huge pages the block is plain memory.
  if (size >= kHugePageBytes) ::madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void releaseLargeBlock(void* block, std::size_t size) noexcept {
  ::operator delete(block, size, largeBlockAlignment(size));
}

}  // namespace velmora::store
