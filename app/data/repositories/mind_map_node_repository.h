#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// Every field of a node but its id, for createNode; a stroke width left out is 2.
struct NewNode {
  std::string label;
  std::int64_t colorIndex;
  std::string size;
  std::optional<std::string> parentId;
  double x;
  double y;
  std::string mindmapId;
  std::string shape;
  std::optional<std::string> imagePath;
  double width;
  double height;
  std::vector<std::string> connectedTo;
  std::optional<std::string> description;
  double cornerRadius = 12.0;
  std::int64_t strokeColorIndex = -1;
  double strokeWidth = 2.0;
  double fontSize = 12.0;
  std::vector<std::string> connections{};
  double rotation = 0.0;
  double opacity = 0.15;
  std::int64_t fillColorIndex = -1;
  std::optional<std::string> penPoints{};
};

// The nodes of every brainstorm, in the box "mindmap_nodes".
class MindMapNodeRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<MindMapNode> box() const;

  void saveNode(const MindMapNode& node) const;
  // In one write.
  void saveNodes(const std::vector<MindMapNode>& nodes) const;
  // A new id and the given fields; stored before it is returned.
  MindMapNode createNode(NewNode fields) const;
  // The same node with its new id, not stored.
  MindMapNode newNode(NewNode fields) const;
  // The nodes whose parent is parentId, in box order.
  std::vector<MindMapNode> childNodesOf(std::string_view parentId) const;
  // Deletes the node and every node below it through parent links, children before their
  // parent, depth first, one write each. Each node is visited once, so parent links that form
  // a loop end the walk instead of running it forever.
  void deleteNodeTree(const std::string& id) const;
  // The ids that deleteNodeTree deletes, in the order it deletes them.
  std::vector<std::string> nodeTreeIds(const std::string& id) const;
};

}  // namespace velmora
