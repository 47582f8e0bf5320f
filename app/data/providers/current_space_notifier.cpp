/*
 * Loads and changes the current space, treating ui_state as optional: without the open box,
 * loading falls back to the personal space and a selection lives in memory only.
 */
#include "app/data/providers/current_space_notifier.h"

#include <memory>
#include <optional>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/space_repository.h"
#include "app/data/repositories/ui_state_keys.h"

namespace velmora {

std::string CurrentSpaceNotifier::loadCurrentSpaceId() {
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    if (std::optional<std::string> stored = readText(*uiState, kCurrentSpaceIdKey)) return *stored;
  }
  return std::string(kPersonalSpaceId);
}

void CurrentSpaceNotifier::selectSpace(const std::string& spaceId) {
  if (spaceId == state()) return;
  setState(spaceId);
  // Readers see the new space before it is stored.
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    // If this write throws, the error reaches the caller with the new space already current.
    uiState->putValue(store::Key(kCurrentSpaceIdKey), store::Value(spaceId));
  }
}

}  // namespace velmora
