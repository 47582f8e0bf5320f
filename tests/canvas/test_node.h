#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"
#include "tests/data/repositories/test_records.h"

namespace velmora::testing {

// A plain node of the brainstorm at the given position.
inline MindMapNode testNodeAt(std::string id, std::string mindmapId, double x = 0, double y = 0) {
  return testNode(std::move(id), std::nullopt, std::move(mindmapId)).copyWith({.x = x, .y = y});
}

// A pen stroke of the brainstorm: its kind, its points as stored (fractions of the box) and its box.
inline MindMapNode testPenNode(std::string id, std::string mindmapId, std::string kind,
                               std::optional<std::string> points, double x, double y, double width, double height) {
  MindMapNode::Fields fields = testNodeAt(std::move(id), std::move(mindmapId), x, y).fields();
  fields.shape = "pen";
  fields.size = std::move(kind);
  fields.width = width;
  fields.height = height;
  fields.penPoints = std::move(points);
  return MindMapNode(std::move(fields));
}

}  // namespace velmora::testing
