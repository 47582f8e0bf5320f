#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::store {

// Where one live frame lies in the box file. An offset of -1: no frame (a free slot, or an
// entry whose first write is not committed yet).
struct LiveFrame {
  std::int64_t offset = -1;
  std::uint32_t length = 0;
};

// Frames are kept in chunks of a fixed size, 64 KiB each.
inline constexpr std::size_t kFramesPerChunk = 4096;
using FrameChunk = std::array<LiveFrame, kFramesPerChunk>;

// The frames of a table as they were when it was taken, for a compaction's thread. It shares
// the table's chunks until the table changes one.
class FrameSnapshot {
 public:
  std::size_t size() const { return size_; }
  const LiveFrame& operator[](std::size_t slot) const { return (*chunks_[slot / kFramesPerChunk])[slot % kFramesPerChunk]; }

 private:
  friend class FrameTable;
  std::vector<std::shared_ptr<const FrameChunk>> chunks_;
  std::size_t size_ = 0;
};

// The frames of a box's live entries, one slot per entry, in dense chunks apart from the
// entries. A compaction takes the table without a copy (a snapshot shares the chunks, and a
// chunk written to meanwhile is copied first) and moves every offset in one pass over it:
// walking the entries themselves, scattered through memory, cost the writing thread tens of
// milliseconds at 100,000 keys. Chunks of a fixed size, so the table never moves all of its
// frames to grow. A slot stays with its entry for the entry's life.
class FrameTable {
 public:
  // A slot for a new entry, with no frame yet.
  std::uint32_t take();
  // The entry is gone: its slot is free for the next one.
  void release(std::uint32_t slot);

  const LiveFrame& operator[](std::uint32_t slot) const { return (*chunks_[slot / kFramesPerChunk])[slot % kFramesPerChunk]; }
  void set(std::uint32_t slot, LiveFrame frame) { writable(slot / kFramesPerChunk)[slot % kFramesPerChunk] = frame; }

  // Slots made so far, free ones included.
  std::size_t size() const { return size_; }
  FrameSnapshot snapshot() const;

  // Calls change(slot, frame) for every slot that holds a frame, which it may move.
  template <class Change>
  void changeEach(Change change) {
    for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
      FrameChunk& frames = writable(chunk);
      const std::size_t first = chunk * kFramesPerChunk;
      for (std::size_t at = 0; at < kFramesPerChunk && first + at < size_; ++at) {
        if (frames[at].offset >= 0) change(first + at, frames[at]);
      }
    }
  }

 private:
  FrameChunk& writable(std::size_t chunk);
  // A chunk whose frames are not written yet: its pages are touched one by one as slots are
  // taken. Writing a fresh 64 KiB chunk whole took the put that needed it 0.2-2 ms in page
  // faults on a virtual machine.
  static std::shared_ptr<FrameChunk> unwrittenChunk();

  std::vector<std::shared_ptr<FrameChunk>> chunks_;
  std::size_t size_ = 0;
  std::vector<std::uint32_t> free_;
};

}  // namespace velmora::store
