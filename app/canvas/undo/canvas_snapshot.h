#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// Copies of the nodes of one brainstorm, taken just before a change, with the brainstorm they
// were taken in, so that undo never restores them into another one.
struct CanvasSnapshot {
  std::optional<std::string> brainstormId;
  std::vector<MindMapNode> nodes;
};

// The nodes of the brainstorm in list order; no nodes when no brainstorm is selected.
CanvasSnapshot snapshotBrainstormNodes(const std::vector<MindMapNode>& allNodes,
                                       const std::optional<std::string>& brainstormId);

// Each node's JSON text, joined by "|": two snapshots of one brainstorm hold the same nodes
// exactly when their texts are equal.
std::string snapshotText(const std::vector<MindMapNode>& nodes);

bool sameSnapshot(const CanvasSnapshot& a, const CanvasSnapshot& b);

}  // namespace velmora
