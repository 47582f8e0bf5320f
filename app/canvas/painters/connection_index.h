#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QPointF>

#include "app/canvas/nodes/connection_route.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// The connections of one node list read once: every well-formed sided entry and plain link in
// the order they are painted, with both ends resolved to list positions, and the nodes by id.
// A frame then neither parses entry texts nor scans the list for targets; the index lives as
// long as its list does not change.
struct ConnectionIndex {
  struct Link {
    std::size_t source = 0;
    std::size_t target = 0;
    // A plain link of `connectedTo` has no sides and no colour of its own.
    bool sided = false;
    ConnectionSide fromSide = ConnectionSide::right;
    ConnectionSide toSide = ConnectionSide::left;
    std::int64_t colorIndex = -1;
  };

  explicit ConnectionIndex(std::shared_ptr<const std::vector<MindMapNode>> list);

  // The position of the first node with the id, as a linear search would find it.
  std::optional<std::size_t> find(std::string_view id) const;

  std::shared_ptr<const std::vector<MindMapNode>> nodes;
  std::vector<Link> links;
  // For each node position, the links that start or end there.
  std::vector<std::vector<std::size_t>> linksOfNode;

 private:
  std::unordered_map<std::string_view, std::size_t> byId_;
};

// hitConnection over the indexed list: the same connection, found without reading entry texts.
std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset);

}  // namespace velmora
