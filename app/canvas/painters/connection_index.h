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

  std::shared_ptr<const std::vector<MindMapNode>> nodes;
  std::vector<Link> links;
  // For each node position, the links that start or end there.
  std::vector<std::vector<std::size_t>> linksOfNode;

 private:
  void fileCurvePieces() const;

  std::unordered_map<std::string_view, std::size_t> byId_;
  // Grid cells of kCellSize canvas units → the pieces (link × kCurvePieces + piece) whose box
  // reaches into them.
  mutable bool piecesFiled_ = false;
  mutable std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
  mutable std::vector<std::uint32_t> farPieces_;
};

// hitConnection over the indexed list: the same connection, found without reading entry texts.
std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset);

}  // namespace velmora
