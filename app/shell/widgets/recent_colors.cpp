/*
 * Keeps the recent colours in memory, tells listeners of each push and writes the list to storage.
 * The provider set from outside decides which holder currentRecentColors() returns; without one it
 * returns null.
 */
#include "app/shell/widgets/recent_colors.h"

#include <algorithm>

namespace velmora {

RecentColorsNotifier::RecentColorsNotifier(std::shared_ptr<RecentColorsStorage> storage)
    : storage_(std::move(storage)), colors_(storage_->readRecentColors()) {}

std::vector<std::int64_t> withRecentColor(const std::vector<std::int64_t>& colors, std::int64_t argb) {
  std::vector<std::int64_t> result{argb};
  for (std::int64_t color : colors) {
    // Pushing 3 onto 1, 2, 3 gives 3, 1, 2. A new colour on a full list of ten drops the oldest,
    // as the loop stops before it.
    if (result.size() == kMaxRecentColors) break;
    if (color != argb) result.push_back(color);
  }
  return result;
}

void RecentColorsNotifier::pushRecentColor(std::int64_t argb) {
  colors_ = withRecentColor(colors_, argb);
  // Listeners may unlisten while being told, so they are called from a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener();
  storage_->writeRecentColors(colors_);
}

int RecentColorsNotifier::listen(Listener listener) {
  listeners_.emplace(nextListener_, std::move(listener));
  // Ids only count up, so a late unlisten() cannot remove a newer listener.
  return nextListener_++;
}

void RecentColorsNotifier::unlisten(int id) { listeners_.erase(id); }

namespace {

RecentColorsProvider& provider() {
  static RecentColorsProvider current;
  return current;
}

}  // namespace

void setRecentColorsProvider(RecentColorsProvider replacement) { provider() = std::move(replacement); }

std::shared_ptr<RecentColorsNotifier> currentRecentColors() {
  return provider() ? provider()() : nullptr;
}

}  // namespace velmora
