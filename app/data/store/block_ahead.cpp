#include "app/data/store/block_ahead.h"

#include <chrono>
#include <memory>
#include <system_error>

#include "app/data/store/block_maker.h"
#include "app/data/store/large_block.h"

namespace velmora::store {
namespace {

constexpr std::size_t kPageBytes = 4096;

void touchEveryPage(void* block, std::size_t size) {
  auto* bytes = static_cast<volatile unsigned char*>(block);
  for (std::size_t at = 0; at < size; at += kPageBytes) bytes[at] = 0;
}

void releaseMade(std::future<void*>& block, std::size_t size) {
  try {
    releaseLargeBlock(block.get(), size);
  } catch (...) {
    // It was never made: nothing to release.
  }
}

}  // namespace

BlockAhead::~BlockAhead() { drop(); }

// A block still being made is released by the maker once made, after its job: the writing
// thread that drops it does not wait.
void BlockAhead::drop() {
  if (!block_.valid()) return;
  if (block_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    releaseMade(block_, size_);
    return;
  }
  auto underWay = std::make_shared<std::future<void*>>(std::move(block_));
  try {
    BlockMaker::shared().run([underWay, size = size_] { releaseMade(*underWay, size); });
  } catch (...) {
    releaseMade(*underWay, size_);  // out of memory for the job: wait for the block after all
  }
}

void BlockAhead::prepare(std::size_t size, Fill fill) {
  if (block_.valid()) {
    if (size == size_) return;
    drop();
  }
  auto make = std::make_shared<std::packaged_task<void*()>>([size, fill] {
    void* block = allocateLargeBlock(size);
    (fill ? fill : touchEveryPage)(block, size);
    return block;
  });
  std::future<void*> block = make->get_future();
  try {
    BlockMaker::shared().run([make] { (*make)(); });
  } catch (const std::system_error&) {
    return;  // no thread to spare: the block is made when it is needed, as without this
  }
  block_ = std::move(block);
  size_ = size;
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
