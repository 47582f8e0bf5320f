#pragma once

#include <QColor>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class StateContainer;

// Where a team member's dragged card is about to land in a column, in that member's colour.
struct PeerPlacement {
  QColor color;
  std::int64_t index = 0;
};

// The first placement into the column among the peers on the board, in presence order and each
// peer's active items in order; a placement without index means after the last card. None in the
// personal space.
std::optional<PeerPlacement> peerPlacementInColumn(StateContainer& container, const std::string& boardId,
                                                   const std::string& columnId, std::int64_t cardCount);

}  // namespace velmora
