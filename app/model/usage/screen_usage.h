#pragma once

#include <optional>
#include <string>

#include "app/core/state_container.h"

namespace velmora {

// Counts one view of a page of the shell by the shown route's name (the page path): "/home",
// "/tasks", "/brainstorm" and "/settings" count "screen.week", "screen.boards",
// "screen.brainstorm" and "screen.settings". A route without a name or with another counts nothing.
void countScreenView(StateContainer& container, const std::optional<std::string>& routeName);

}  // namespace velmora
