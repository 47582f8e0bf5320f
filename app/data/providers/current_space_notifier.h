#pragma once

#include <string>

#include "app/core/notifier.h"

namespace velmora {

// The id of the space whose records the lists show.
class CurrentSpaceNotifier : public Notifier<std::string> {
 public:
  explicit CurrentSpaceNotifier(std::string spaceId) : Notifier(std::move(spaceId)) {}

  // The id stored under "currentSpaceId" in ui_state; "personal" when the key is missing or
  // the box is not open.
  static std::string loadCurrentSpaceId();

  // Makes the space current and then, while ui_state is open, stores its id. The current id
  // again does nothing: nothing is written and nothing is computed again.
  void selectSpace(const std::string& spaceId);
};

}  // namespace velmora
