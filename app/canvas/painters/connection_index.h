#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/painters/connection_geometry.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// The connections of one node list read once: every well-formed sided entry and plain link in
// the order they are painted, with both ends resolved to list positions, and the nodes by id.
// A frame then neither parses entry texts nor scans the list for targets; the index lives as
// long as its list does not change, and a list in which a few nodes moved, came or went takes
// over the reading (see `updated`).
class ConnectionIndex {
 public:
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

  // How a list differs from the one before it: the positions of the nodes taken out (in the list
  // before), and of those put in and those changed in place (in the new list).
  struct ListChange {
    std::vector<std::size_t> removed;
    std::vector<std::size_t> inserted;
    std::vector<std::size_t> changed;
  };

  // The index of `list`, which holds the nodes of `base`'s list in the same places, changed only
  // at the positions `changed` and not in their connection entries or links: it shares the
  // base's reading and grid and looks at the moved nodes apart. A fresh index when that does
  // not hold, or when so much has moved that a fresh one costs less.
  static std::shared_ptr<const ConnectionIndex> updated(const std::shared_ptr<const ConnectionIndex>& base,
                                                        std::shared_ptr<const std::vector<MindMapNode>> list,
                                                        const std::vector<std::size_t>& changed) {
    return updated(base, std::move(list), ListChange{.removed = {}, .inserted = {}, .changed = changed});
  }
  // The same for a list that also took nodes out and put new ones in: the links of the nodes
  // taken out go, the new nodes' entries are read and looked at apart like moved ones, and the
  // other links keep their reading. A fresh index when a new node's id is one an entry already
  // names, or is known from before, since the reading would not hold the links to it.
  static std::shared_ptr<const ConnectionIndex> updated(const std::shared_ptr<const ConnectionIndex>& base,
                                                        std::shared_ptr<const std::vector<MindMapNode>> list,
                                                        const ListChange& change);

  // The position of the first node with the id, as a linear search would find it.
  std::optional<std::size_t> find(std::string_view id) const;

  const std::vector<Link>& links() const;
  // The links that start or end at the node position.
  const std::vector<std::size_t>& linksOfNode(std::size_t at) const;

  // A link's curve between its nodes as they are in the list, in canvas units: the view shows it
  // scaled by the zoom and moved by the offset, so one curve serves every frame. A plain link
  // joins the boxes' centres.
  ConnectionCurve canvasCurve(const Link& link) const;

  // Each curve is cut into this many pieces of equal steps of t, so that a paint of a strip
  // strokes only the pieces that reach it and not the whole curve across the canvas.
  static constexpr int kCurvePieces = 16;
  static constexpr std::uint32_t kAllPieces = (std::uint32_t{1} << kCurvePieces) - 1;
  struct NearLink {
    std::size_t link = 0;
    // Bit i: the i-th piece comes near the area.
    std::uint32_t pieces = 0;
  };
  // The links with pieces near `area` (canvas units), in paint order; a coarse answer (pieces of
  // the grid cells the area touches) that the painter refines. The pieces are filed on first use.
  std::vector<NearLink> linksNear(const QRectF& area) const;

  // The positions of the nodes whose box reaches into `area` (canvas units), in list order; a
  // coarse answer (the nodes of the grid cells the area touches). Filed on first use.
  std::vector<std::size_t> nodesNear(const QRectF& area) const;

  std::shared_ptr<const std::vector<MindMapNode>> nodes;

 private:
  struct Reading;
  struct LinkTable {
    std::vector<Link> links;
    std::vector<std::vector<std::size_t>> linksOfNode;
  };
  ConnectionIndex() = default;
  // The index of `list` after `base`'s list changed by `change` (sorted, checked positions).
  static std::shared_ptr<const ConnectionIndex> spliced(const ConnectionIndex& base,
                                                        std::shared_ptr<const std::vector<MindMapNode>> list,
                                                        const ListChange& change);
  // The index of `list`, the base's list with the nodes at `changed` moved (same ids, same
  // entries); null when that does not hold.
  static std::shared_ptr<const ConnectionIndex> movedInPlace(const ConnectionIndex& base,
                                                             std::shared_ptr<const std::vector<MindMapNode>> list,
                                                             const std::vector<std::size_t>& changed);
  // Sorts the moved nodes and notes their links.
  void noteMovedLinks();
  // Whether an entry of this list names the id without a node to go to.
  bool namesUnresolved(const std::string& id) const;

  std::shared_ptr<const Reading> reading_;
  std::shared_ptr<const LinkTable> table_;
  // Where the reading's nodes and links stand in this list (npos: gone); empty while they stand
  // where the reading has them.
  std::vector<std::size_t> nodeAt_;
  std::vector<std::size_t> linkAt_;
  // The nodes put in since the reading, by id, and the ids entries name that went since it.
  std::unordered_map<std::string, std::size_t> addedById_;
  std::vector<std::string> unresolved_;
  // The positions whose nodes are not where the reading's list has them (moved or put in since),
  // and their links, both sorted: the reading's grid does not hold them.
  std::vector<std::size_t> movedNodes_;
  std::vector<std::size_t> movedLinks_;
};

// hitAnchor over the indexed list: the same anchor, found among the nodes near p.
std::optional<NodeAnchor> hitAnchor(const QPointF& p, const ConnectionIndex& index, double zoom, const QPointF& offset,
                                    const std::optional<std::string>& skipId);
// hitConnection over the indexed list: the same connection, found without reading entry texts.
std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset);

}  // namespace velmora
