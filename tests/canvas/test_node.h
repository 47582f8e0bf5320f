#pragma once

#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora::testing {

// A plain node of the brainstorm at the given position.
inline MindMapNode testNode(std::string id, std::string mindmapId, double x = 0, double y = 0) {
  return MindMapNode({.id = std::move(id),
                      .label = "",
                      .colorIndex = 0,
                      .size = "medium",
                      .parentId = std::nullopt,
                      .x = x,
                      .y = y,
                      .mindmapId = std::move(mindmapId),
                      .shape = "rounded",
                      .imagePath = std::nullopt,
                      .width = 140,
                      .height = 60,
                      .connectedTo = {},
                      .description = std::nullopt,
                      .strokeWidth = 2});
}

inline std::vector<std::string> idsOf(const std::vector<MindMapNode>& nodes) {
  std::vector<std::string> ids;
  for (const MindMapNode& node : nodes) ids.push_back(node.id());
  return ids;
}

}  // namespace velmora::testing
