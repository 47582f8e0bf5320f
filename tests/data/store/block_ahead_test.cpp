// A block made ahead on a thread of its own is taken only once it is ready: the writing
// thread never waits for it.
#include "app/data/store/block_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

}  // namespace
}  // namespace velmora::store
