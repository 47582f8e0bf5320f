#pragma once

#include <cstddef>

namespace velmora::store {

// Memory for the index's big pieces (arena chunks, the hash table's slots). A block of 256 KiB
// or more takes whole 2 MiB huge pages (2 MiB-aligned, advised as such on Linux), so a growing
// box takes one page fault per 2 MiB instead of one per 4 KiB; a box that needs that much is
// big enough for the rounding up not to matter. Such a block comes zeroed, mapped afresh from
// the system, and each of its pages is found and cleared only when first touched: a table
// grown into it is paid for a page at a time, not by the put that grows it. Smaller blocks
// are plain heap memory, not zeroed.
inline constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kHugeBlocksFrom = 256 * 1024;

// `hugePages` false: a block of that size that is not advised for huge pages, for one the
// writing thread makes for itself when the block made ahead is late. Its pages fault in 4 KiB
// at a time as entries reach them; a huge page's first touch clears 2 MiB (and may wait for
// the kernel to compact memory), which held such a put 3-9 ms in a fresh process.
void* allocateLargeBlock(std::size_t size, bool hugePages = true);
// The block must come from allocateLargeBlock with the same size.
void releaseLargeBlock(void* block, std::size_t size) noexcept;

}  // namespace velmora::store
