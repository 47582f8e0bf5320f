#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// Physical keys (key ids) down right now, kept from the key presses and releases the screen
// sees (the toolkit cannot be asked which keys are held), and the zoom key whose repeat runs.
class HeldKeys : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::set<std::int64_t>& keys() const { return keys_; }
  bool isDown(std::int64_t key) const { return keys_.contains(key); }
  const std::optional<std::int64_t>& zoomKey() const { return zoomKey_; }

  void press(std::int64_t key);
  void release(std::int64_t key);
  void setZoomKey(std::optional<std::int64_t> key);

 private:
  std::set<std::int64_t> keys_;
  std::optional<std::int64_t> zoomKey_;
};

}  // namespace velmora
