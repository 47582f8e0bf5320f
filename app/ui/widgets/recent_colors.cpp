/*
 * Puts a picked colour at the front of a short list, publishes the new list as state and then
 * stores it.
 */
#include "app/ui/widgets/recent_colors.h"

namespace velmora {

// The base is built before storage_, so the list is read before the pointer is moved away; storage
// must not be null.
RecentColorsNotifier::RecentColorsNotifier(std::shared_ptr<RecentColorsStorage> storage)
    : Notifier(storage->readRecentColors()), storage_(std::move(storage)) {}

std::vector<std::int64_t> withRecentColor(const std::vector<std::int64_t>& colors, std::int64_t argb) {
  std::vector<std::int64_t> result{argb};
  for (std::int64_t color : colors) {
    // The new colour already fills one place: pushing an unseen colour onto ten keeps the first
    // nine and drops the last.
    if (result.size() == kMaxRecentColors) break;
    if (color != argb) result.push_back(color);
  }
  return result;
}

void RecentColorsNotifier::pushRecentColor(std::int64_t argb) {
  std::vector<std::int64_t> next = withRecentColor(state(), argb);
  setState(next);
  storage_->writeRecentColors(next);
}

}  // namespace velmora
