#include "app/data/store/block_ahead.h"

#include <chrono>
#include <system_error>

#include "app/data/store/large_block.h"

namespace velmora::store {
namespace {

constexpr std::size_t kPageBytes = 4096;

void touchEveryPage(void* block, std::size_t size) {
  auto* bytes = static_cast<volatile unsigned char*>(block);
  for (std::size_t at = 0; at < size; at += kPageBytes) bytes[at] = 0;
}

}  // namespace

BlockAhead::~BlockAhead() { drop(); }

void BlockAhead::drop() {
  if (!block_.valid()) return;
  try {
    releaseLargeBlock(block_.get(), size_);
  } catch (...) {
    // It was never made: nothing to release.
  }
}

void BlockAhead::prepare(std::size_t size, Fill fill) {
  if (block_.valid()) {
    if (size == size_) return;
    drop();  // left from a take that did not wait for it, long done by now
  }
  try {
    block_ = std::async(std::launch::async, [size, fill] {
      void* block = allocateLargeBlock(size);
      (fill ? fill : touchEveryPage)(block, size);
      return block;
    });
    size_ = size;
  } catch (const std::system_error&) {
    // No thread to spare: the block is made when it is needed, as without this.
  }
}

void* BlockAhead::take(std::size_t size) {
  if (!block_.valid()) return nullptr;
  if (size != size_) {
    drop();
    return nullptr;
  }
  // A block still being made is not waited for: on a busy machine its thread may be far from
  // done, and waiting held a put for milliseconds. The caller makes its own, and this one
  // serves the next take of its size.
  if (block_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return block_.get();  // a failure to allocate is the caller's, as it would have been
}

}  // namespace velmora::store
