#pragma once

#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"
#include "tests/data/repositories/test_records.h"

namespace velmora::testing {

// A plain node of the brainstorm at the given position.
inline MindMapNode testNodeAt(std::string id, std::string mindmapId, double x = 0, double y = 0) {
  return testNode(std::move(id), std::nullopt, std::move(mindmapId)).copyWith({.x = x, .y = y});
}

}  // namespace velmora::testing
