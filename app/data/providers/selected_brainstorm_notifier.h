#pragma once

#include <optional>
#include <string>

#include "app/core/notifier.h"

namespace velmora {

// The brainstorm selected in the library, kept in ui_state under "selectedBrainstormId".
class SelectedBrainstormNotifier : public Notifier<std::optional<std::string>> {
 public:
  explicit SelectedBrainstormNotifier(std::optional<std::string> brainstormId)
      : Notifier(std::move(brainstormId)) {}

  // The stored id, none when the key is missing. Raises the store's error while ui_state is
  // not open.
  static std::optional<std::string> loadSelectedBrainstormId();

  // Sets the selection; an id (not none) is then stored in the ui_state box that is open now,
  // so after a profile switch it goes to the new profile, never into a closed box. A failing
  // write is logged: nobody waits for it.
  void set(std::optional<std::string> brainstormId);
};

}  // namespace velmora
