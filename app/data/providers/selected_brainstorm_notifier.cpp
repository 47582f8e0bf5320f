/*
 * Holds the selection in memory and copies it to ui_state; loading needs the open box, while
 * saving does without it.
 */
#include "app/data/providers/selected_brainstorm_notifier.h"

#include <exception>
#include <memory>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"

namespace velmora {

std::optional<std::string> SelectedBrainstormNotifier::loadSelectedBrainstormId() {
  return readText(*uiStateBox(), kSelectedBrainstormIdKey);
}

void SelectedBrainstormNotifier::set(std::optional<std::string> brainstormId) {
  setState(brainstormId);
  // Clearing changes the state only: the stored id stays and is what the next load returns.
  if (!brainstormId) return;
  try {
    if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
      // Moving the id out is fine here because setState was given its value beforehand.
      uiState->putValue(store::Key(kSelectedBrainstormIdKey), store::Value(std::move(*brainstormId)));
    }
  } catch (const std::exception& error) {
    logError("Auswahl konnte nicht gespeichert werden", error, currentStackTrace());
  }
}

}  // namespace velmora
