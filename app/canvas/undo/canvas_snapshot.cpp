/*
 * Filters one brainstorm's nodes out of the full list and compares two such copies by their
 * serialized text, so equality covers what nodeToJson writes, and the order of the nodes as well.
 */
#include "app/canvas/undo/canvas_snapshot.h"

#include <nlohmann/json.hpp>

namespace velmora {

CanvasSnapshot snapshotBrainstormNodes(const std::vector<MindMapNode>& allNodes,
                                       const std::optional<std::string>& brainstormId) {
  CanvasSnapshot snapshot{brainstormId, {}};
  if (!brainstormId) return snapshot;
  for (const MindMapNode& node : allNodes) {
    if (node.mindmapId() == *brainstormId) snapshot.nodes.push_back(node);
  }
  return snapshot;
}

std::string snapshotText(const std::vector<MindMapNode>& nodes) {
  std::string text;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) text += '|';
    text += nodeToJson(nodes[i]).dump();
  }
  return text;
}

bool sameSnapshot(const CanvasSnapshot& a, const CanvasSnapshot& b) {
  // The id and count checks run first, so the JSON is built only when both agree.
  return a.brainstormId == b.brainstormId && a.nodes.size() == b.nodes.size() &&
         snapshotText(a.nodes) == snapshotText(b.nodes);
}

}  // namespace velmora
