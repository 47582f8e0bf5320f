/*
 * Builds, stores and lists mind map nodes and deletes whole subtrees. The tree is known only
 * through each node's parent link, so the child lists are rebuilt from the box for each walk.
 * Deletion first collects the full list of ids and then removes them one by one.
 */
#include "app/data/repositories/mind_map_node_repository.h"

#include <unordered_map>
#include <unordered_set>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<MindMapNode> MindMapNodeRepository::box() const { return nodesBox(); }

void MindMapNodeRepository::saveNode(const MindMapNode& node) const { nodesBox().put(node); }

void MindMapNodeRepository::saveNodes(const std::vector<MindMapNode>& nodes) const { nodesBox().putAll(nodes); }

MindMapNode MindMapNodeRepository::createNode(NewNode fields) const {
  MindMapNode node = newNode(std::move(fields));
  saveNode(node);
  return node;
}

MindMapNode MindMapNodeRepository::newNode(NewNode f) const {
  return MindMapNode({.id = newId(),
                    .label = std::move(f.label),
                    .colorIndex = f.colorIndex,
                    .size = std::move(f.size),
                    .parentId = std::move(f.parentId),
                    .x = f.x,
                    .y = f.y,
                    .mindmapId = std::move(f.mindmapId),
                    .shape = std::move(f.shape),
                    .imagePath = std::move(f.imagePath),
                    .width = f.width,
                    .height = f.height,
                    .connectedTo = std::move(f.connectedTo),
                    .description = std::move(f.description),
                    .cornerRadius = f.cornerRadius,
                    .strokeColorIndex = f.strokeColorIndex,
                    .strokeWidth = f.strokeWidth,
                    .fontSize = f.fontSize,
                    .connections = std::move(f.connections),
                    .rotation = f.rotation,
                    .opacity = f.opacity,
                    .fillColorIndex = f.fillColorIndex,
                    .penPoints = std::move(f.penPoints)});
}

std::vector<MindMapNode> MindMapNodeRepository::childNodesOf(std::string_view parentId) const {
  std::vector<MindMapNode> children = nodesBox().values();
  // A node without a parent compares unequal to any id, even an empty one, so roots are dropped
  // here.
  std::erase_if(children, [&](const MindMapNode& node) { return node.parentId() != parentId; });
  return children;
}

void MindMapNodeRepository::deleteNodeTree(const std::string& id) const {
  const RecordBox<MindMapNode> box = nodesBox();
  // The list is complete before the first removal, so deleting cannot disturb the walk. If a
  // removal raises, the earlier ones stand.
  for (const std::string& gone : nodeTreeIds(id)) box.remove(gone);
}

// An id with no record and no children still comes back as a list of just itself.
std::vector<std::string> MindMapNodeRepository::nodeTreeIds(const std::string& id) const {
  const RecordBox<MindMapNode> box = nodesBox();
  // The children of every node as they are before any deletion, in box order.
  std::unordered_map<std::string, std::vector<std::string>> childrenOf;
  for (const MindMapNode& node : box.values()) {
    if (node.parentId()) childrenOf[*node.parentId()].push_back(node.id());
  }
  // Lives outside the lambda because the lambda returns a reference to it for a node without
  // children.
  const std::vector<std::string> none;
  auto children = [&](const std::string& parent) -> const std::vector<std::string>& {
    const auto found = childrenOf.find(parent);
    return found == childrenOf.end() ? none : found->second;
  };

  // Depth first without recursion, so a long chain of nodes cannot exhaust the stack. A node
  // leaves the stack, and is listed, once all of its children have been listed.
  struct Visit {
    std::string id;
    std::size_t nextChild = 0;
  };
  std::vector<std::string> tree;
  // The start id counts as visited, so a loop leading back to it does not list it twice.
  std::unordered_set<std::string> visited{id};
  std::vector<Visit> stack{{id}};
  while (!stack.empty()) {
    // A copy, since the push below may move the stack's elements; the child list is a reference
    // into the map, which stays unchanged during the walk.
    const std::string current = stack.back().id;
    const std::vector<std::string>& below = children(current);
    if (stack.back().nextChild < below.size()) {
      // The index advances before the push, so the node resumes at its next child when it is on
      // top again.
      const std::string& child = below[stack.back().nextChild++];
      if (visited.insert(child).second) stack.push_back({child});
      continue;
    }
    // With A above B and C, and B above D, the result is D, B, C, A.
    tree.push_back(current);
    stack.pop_back();
  }
  return tree;
}

}  // namespace velmora
