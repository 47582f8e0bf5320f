#include "app/data/store/frame_table.h"

namespace velmora::store {

std::uint32_t FrameTable::take() {
  if (!free_.empty()) {
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  if (size_ == chunks_.size() * kFramesPerChunk) chunks_.push_back(std::make_shared<FrameChunk>());
  return static_cast<std::uint32_t>(size_++);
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
  if (frames.use_count() > 1) frames = std::make_shared<FrameChunk>(*frames);
  return *frames;
}

}  // namespace velmora::store
