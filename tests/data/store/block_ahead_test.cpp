// A block made ahead on the block-making thread is taken only once it is ready, and dropped
// without waiting: the writing thread never waits for it.
#include "app/data/store/block_ahead.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <thread>

#include "app/data/store/block_maker.h"
#include "app/data/store/large_block.h"

namespace velmora::store {
namespace {

std::atomic<bool> fillMayEnd{false};
std::atomic<bool> fillEnded{false};

void slowFill(void*, std::size_t) {
  while (!fillMayEnd) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  fillEnded = true;
}

TEST(BlockAheadTest, ABlockStillBeingMadeIsNotWaitedForAndServesTheNextTakeOfItsSize) {
  constexpr std::size_t kSize = 64 * 1024;
  BlockAhead ahead;
  ahead.prepare(kSize, &slowFill);
  // Should a take wait after all, this ends the fill, and the take fails the test, not the run.
  std::thread deadline([] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    fillMayEnd = true;
  });

  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(ahead.take(kSize), nullptr) << "a block still being made is left to its thread";
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
  EXPECT_TRUE(ahead.isPrepared()) << "the block under way is kept";

  fillMayEnd = true;
  deadline.join();
  while (!fillEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The future is ready just after the fill returns.
  void* block = nullptr;
  for (int i = 0; i < 1000 && !block; ++i) {
    block = ahead.take(kSize);
    if (!block) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(block, nullptr) << "once made, the block serves the next take of its size";
  EXPECT_FALSE(ahead.isPrepared());
  releaseLargeBlock(block, kSize);
}

// The key table takes a huge block's zeros for free cells and writes none itself, also in a
// block the writing thread makes for itself (not advised for huge pages).
TEST(LargeBlockTest, AHugeBlockComesZeroedAlsoWhereAReleasedOneLay) {
  constexpr std::size_t kSize = 4 * kHugePageBytes;
  for (int round = 0; round < 4; ++round) {
    auto* bytes = static_cast<unsigned char*>(allocateLargeBlock(kSize, /*hugePages=*/round < 2));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % kHugePageBytes, 0u);
    EXPECT_EQ(std::count(bytes, bytes + kSize, 0), static_cast<std::ptrdiff_t>(kSize)) << "round " << round;
    std::fill(bytes, bytes + kSize, 0xFF);
    releaseLargeBlock(bytes, kSize);
  }
}

std::atomic<bool> heldFillMayEnd{false};

void heldFill(void*, std::size_t) {
  while (!heldFillMayEnd) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A growing table asks for blocks of a new size while one of the old size may still be under
// way; dropping that one held the put until it was made.
TEST(BlockAheadTest, ABlockStillBeingMadeIsDroppedWithoutWaiting) {
  constexpr std::size_t kSize = 64 * 1024;
  std::thread deadline([] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    heldFillMayEnd = true;
  });
  const auto asked = std::chrono::steady_clock::now();
  {
    BlockAhead ahead;
    ahead.prepare(kSize, &heldFill);
    ahead.prepare(2 * kSize);  // drops the first
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500)) << "by another size";
    BlockAhead gone;
    gone.prepare(kSize, &heldFill);
  }  // and by the end of its owner
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500)) << "by its owner's end";
  heldFillMayEnd = true;
  deadline.join();
}

// A writer forked from a process whose block maker runs (the kill test's children) has its
// blocks made all the same.
TEST(BlockAheadTest, AForkedChildHasItsBlocksMade) {
  constexpr std::size_t kSize = 64 * 1024;
  BlockMaker::shared().start();
  const pid_t pid = ::fork();
  if (pid == 0) {
    BlockAhead ahead;
    ahead.prepare(kSize);
    for (int i = 0; i < 2000; ++i) {
      if (void* block = ahead.take(kSize)) {
        releaseLargeBlock(block, kSize);
        ::_exit(0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::_exit(1);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's block was never made";
}

}  // namespace
}  // namespace velmora::store
