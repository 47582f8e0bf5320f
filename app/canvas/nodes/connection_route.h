#pragma once

#include <string>

#include "app/canvas/nodes/node_geometry.h"

namespace velmora {

// One connection: from a side of its source node to a side of its target node.
struct ConnectionRoute {
  std::string sourceId;
  ConnectionSide fromSide = ConnectionSide::right;
  std::string targetId;
  ConnectionSide toSide = ConnectionSide::left;
  friend bool operator==(const ConnectionRoute&, const ConnectionRoute&) = default;
};

}  // namespace velmora
