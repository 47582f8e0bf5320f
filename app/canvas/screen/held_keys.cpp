/*
 * Tracks held keys, so a repeated press or the release of an unheld key marks no change.
 */
#include "app/canvas/screen/held_keys.h"

namespace velmora {

void HeldKeys::press(std::int64_t key) {
  if (keys_.insert(key).second) markChanged();
}

void HeldKeys::release(std::int64_t key) {
  if (keys_.erase(key) > 0) markChanged();
}

void HeldKeys::setZoomKey(std::optional<std::int64_t> key) { assign(zoomKey_, key); }

}  // namespace velmora
