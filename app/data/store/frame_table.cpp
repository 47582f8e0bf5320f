#include "app/data/store/frame_table.h"

namespace velmora::store {

std::uint32_t FrameTable::take() {
  if (free_.empty()) {
    frames_.emplace_back();
    return static_cast<std::uint32_t>(frames_.size() - 1);
  }
  const std::uint32_t slot = free_.back();
  free_.pop_back();
  return slot;
}

void FrameTable::release(std::uint32_t slot) {
  frames_[slot] = LiveFrame{};
  free_.push_back(slot);
}

}  // namespace velmora::store
