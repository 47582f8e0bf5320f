#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

class MindMapNodesNotifier;

// What duplicating a brainstorm needs of the node list holder: its nodes, a way to create a
// node in a brainstorm like a given one (new id, no parent, no links) and a way to store a
// changed one.
struct NodeOperations {
  std::vector<MindMapNode> nodes;
  std::function<MindMapNode(const MindMapNode& like, const std::string& brainstormId)> nodeFactory;
  std::function<void(const MindMapNode&)> updateNode;
};

// The operations of the node list holder: a copy of its nodes now, addNode and updateNode.
NodeOperations nodeOperationsOf(MindMapNodesNotifier& nodes);

// Old node id to the id of its copy.
using NodeIdMap = std::unordered_map<std::string, std::string>;

// A connection entry "target:fromSide:toSide[:colour]" aimed at the copy of its target; none
// when the entry has fewer than three parts or its target was not copied.
std::optional<std::string> remapConnection(const std::string& entry, const NodeIdMap& copies);

// The fresh copy given the links and styles of its source, with every link aimed at the copies:
// links to nodes that were not copied are dropped, so the copy never points at the original.
MindMapNode linkedCopy(const MindMapNode& source, const MindMapNode& fresh, const NodeIdMap& copies);

}  // namespace velmora
