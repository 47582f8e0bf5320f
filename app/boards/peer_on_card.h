#pragma once

#include <QColor>

#include <optional>
#include <string>

namespace velmora {

class StateContainer;

// The colour of the first other member of the active team space whose active items on the board
// include the task, in the presence state's order; none in the personal space or when nobody
// works on it.
std::optional<QColor> peerOnCard(StateContainer& container, const std::optional<std::string>& boardId,
                                 const std::string& taskId);

}  // namespace velmora
