#include "app/data/store/frame_table.h"

#include <algorithm>
#include <new>

namespace velmora::store {

std::uint32_t FrameTable::take() {
  if (!free_.empty()) {
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  if (size_ == chunks_.size() * kFramesPerChunk) chunks_.push_back(unwrittenChunk());
  const auto slot = static_cast<std::uint32_t>(size_++);
  set(slot, LiveFrame{});
  return slot;
}

// Slots at and past size_ are never read, so a chunk's frames need no value until taken.
// Frames are aggregates: the bare storage holds them without a constructor run.
std::shared_ptr<FrameChunk> FrameTable::unwrittenChunk() {
  return std::shared_ptr<FrameChunk>(static_cast<FrameChunk*>(::operator new(sizeof(FrameChunk))),
                                     [](FrameChunk* chunk) { ::operator delete(chunk); });
}

void FrameTable::release(std::uint32_t slot) {
  set(slot, LiveFrame{});
  free_.push_back(slot);
}

FrameSnapshot FrameTable::snapshot() const {
  FrameSnapshot taken;
  taken.chunks_.assign(chunks_.begin(), chunks_.end());
  taken.size_ = size_;
  return taken;
}

// A chunk that a snapshot still shares is copied before it changes.
FrameChunk& FrameTable::writable(std::size_t chunk) {
  std::shared_ptr<FrameChunk>& frames = chunks_[chunk];
  if (frames.use_count() > 1) {
    std::shared_ptr<FrameChunk> copy = unwrittenChunk();
    const std::size_t used = std::min(kFramesPerChunk, size_ - chunk * kFramesPerChunk);
    std::copy_n(frames->begin(), used, copy->begin());
    frames = std::move(copy);
  }
  return *frames;
}

}  // namespace velmora::store
