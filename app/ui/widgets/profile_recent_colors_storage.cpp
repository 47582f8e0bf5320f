/*
 * Keeps the recent colour list as a single value in the ui state box. With no box open, a read
 * gives an empty list and a write is dropped silently, so callers need no check of their own.
 */
#include "app/ui/widgets/profile_recent_colors_storage.h"

#include <memory>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"

namespace velmora {

std::vector<std::int64_t> ProfileRecentColorsStorage::readRecentColors() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return {};
  const store::Value stored = uiState->getValue(store::Key(kRecentColorsKey));
  // The form that writeRecentColors stores is tried first; a missing key or a value of another
  // type falls through both checks and ends as an empty list.
  if (const auto* integers = stored.getIf<store::IntegerList>()) return *integers;
  // A list written by another client may arrive as a list of any values: keep its integers.
  std::vector<std::int64_t> colors;
  if (const auto* values = stored.getIf<store::ValueList>()) {
    for (const store::Value& value : *values) {
      // Entries that are not integers are skipped one by one, so 1, "x", 3 reads as 1, 3 in the
      // same order.
      if (const auto* integer = value.getIf<std::int64_t>()) colors.push_back(*integer);
    }
  }
  return colors;
}

std::shared_ptr<RecentColorsStorage> makeProfileRecentColorsStorage() {
  return std::make_shared<ProfileRecentColorsStorage>();
}

void ProfileRecentColorsStorage::writeRecentColors(const std::vector<std::int64_t>& colors) {
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    uiState->putValue(store::Key(kRecentColorsKey), store::Value(store::IntegerList(colors)));
  }
}

}  // namespace velmora
