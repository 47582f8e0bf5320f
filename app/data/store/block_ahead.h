#pragma once

#include <cstddef>
#include <future>

namespace velmora::store {

// The next large block of a growing index, made ready on the block-making thread
// (block_maker.h) before it is needed: allocated, and every page written once (by `fill`,
// which puts in the block's first contents, or with zeros). The first write to a fresh huge page makes the kernel find and
// clear 2 MiB, which took a put 5-40 ms on a busy machine; the writing thread that takes a
// prepared block waits for none of that.
class BlockAhead {
 public:
  using Fill = void (*)(void* block, std::size_t size);

  BlockAhead() = default;
  ~BlockAhead();  // releases a block never taken, one under way once it is made
  BlockAhead(const BlockAhead&) = delete;
  BlockAhead& operator=(const BlockAhead&) = delete;

  // Starts making a block of this size from allocateLargeBlock (large_block.h), unless one of
  // this size is under way or ready already (one of another size is released, without waiting
  // for it to be made).
  void prepare(std::size_t size, Fill fill = nullptr);
  bool isPrepared() const { return block_.valid(); }
  // The prepared block when one of this size was asked for and is ready, else null: one of
  // another size is released, one still being made is kept for the next take. The caller owns
  // what it gets and releases it as any large block.
  void* take(std::size_t size);

 private:
  void drop();

  std::future<void*> block_;
  std::size_t size_ = 0;
};

}  // namespace velmora::store
