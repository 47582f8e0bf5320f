#pragma once

#include <cstdint>
#include <vector>

namespace velmora::store {

// Where one live frame lies in the box file. An offset of -1: no frame (a free slot, or an
// entry whose first write is not committed yet).
struct LiveFrame {
  std::int64_t offset = -1;
  std::uint32_t length = 0;
};

// The frames of a box's live entries, one slot per entry, in one dense array apart from the
// entries. A compaction takes the whole table in one copy and moves every offset in one pass
// over it: walking the entries themselves, scattered through memory, cost the writing thread
// tens of milliseconds at 100,000 keys. A slot stays with its entry for the entry's life.
class FrameTable {
 public:
  // A slot for a new entry, with no frame yet.
  std::uint32_t take();
  // The entry is gone: its slot is free for the next one.
  void release(std::uint32_t slot);

  LiveFrame& operator[](std::uint32_t slot) { return frames_[slot]; }
  const LiveFrame& operator[](std::uint32_t slot) const { return frames_[slot]; }

  // By slot, free slots included.
  std::vector<LiveFrame>& all() { return frames_; }
  const std::vector<LiveFrame>& all() const { return frames_; }

 private:
  std::vector<LiveFrame> frames_;
  std::vector<std::uint32_t> free_;
};

}  // namespace velmora::store
