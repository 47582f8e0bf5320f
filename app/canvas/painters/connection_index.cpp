#include "app/canvas/painters/connection_index.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/painters/connection_geometry.h"

namespace velmora {

namespace {

constexpr double kCellSize = 256;
// An area past every cell side's limit: a query of it looks at every piece.
constexpr double kEverywhere = 1e12;
// A box over more cells than this on a side (a far-flung node, a zoomed-out view) is not worth
// the grid: its pieces are kept apart and a query that large looks at every piece.
constexpr std::int64_t kMostCellsOnASide = 512;
// More moved nodes than this and a fresh reading costs less than looking at them apart.
constexpr std::size_t kMostMovedNodes = 256;

std::int64_t cellKey(std::int64_t column, std::int64_t row) { return (column << 32) ^ (row & 0xffffffff); }

struct CellSpan {
  std::int64_t left = 0, top = 0, right = -1, bottom = -1;
  bool tooLarge = false;
};

CellSpan cellsOf(const QRectF& box) {
  const double left = std::floor(box.left() / kCellSize);
  const double top = std::floor(box.top() / kCellSize);
  const double right = std::floor(box.right() / kCellSize);
  const double bottom = std::floor(box.bottom() / kCellSize);
  // NaN fails every comparison, so it lands here too.
  if (!(right - left < kMostCellsOnASide && bottom - top < kMostCellsOnASide)) return {.tooLarge = true};
  return {static_cast<std::int64_t>(left), static_cast<std::int64_t>(top), static_cast<std::int64_t>(right),
          static_cast<std::int64_t>(bottom)};
}

template <class Visit>
void forCells(const CellSpan& span, Visit visit) {
  for (std::int64_t column = span.left; column <= span.right; ++column) {
    for (std::int64_t row = span.top; row <= span.bottom; ++row) visit(cellKey(column, row));
  }
}

// Boxes that touch count, so a straight curve's flat box or a node without size is not missed.
bool touches(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QRectF boxOf(const MindMapNode& node) { return QRectF(node.x(), node.y(), node.width(), node.height()).normalized(); }

ConnectionCurve curveOf(const ConnectionIndex::Link& link, const std::vector<MindMapNode>& nodes) {
  const MindMapNode& source = nodes[link.source];
  const MindMapNode& target = nodes[link.target];
  if (link.sided) {
    return connectionCurve(connectionAnchor(source, link.fromSide, 1, QPointF()), link.fromSide,
                           connectionAnchor(target, link.toSide, 1, QPointF()), link.toSide, 1);
  }
  const QPointF a(source.x() + source.width() / 2, source.y() + source.height() / 2);
  const QPointF b(target.x() + target.width() / 2, target.y() + target.height() / 2);
  const double m = (a.x() + b.x()) / 2;
  return {a, QPointF(m, a.y()), QPointF(m, b.y()), b};
}

QRectF pieceHull(const ConnectionCurve& curve, int piece) {
  constexpr int kPieces = ConnectionIndex::kCurvePieces;
  return connectionCurveHull(connectionCurvePart(curve, piece / double(kPieces), (piece + 1) / double(kPieces)));
}

}  // namespace

// What reading a list gives: its links, its ids and, filed on first use, the grid of its curve
// pieces and node boxes. Shared by the indexes of later lists that moved a few of its nodes.
struct ConnectionIndex::Reading {
  explicit Reading(std::shared_ptr<const std::vector<MindMapNode>> read);

  std::optional<std::size_t> find(std::string_view id) const {
    const auto found = byId.find(id);
    if (found == byId.end()) return std::nullopt;
    return found->second;
  }
  std::vector<NearLink> linksNear(const CellSpan& span) const;
  std::vector<std::size_t> nodesNear(const CellSpan& span) const;

  // The list read; it keeps the ids that byId looks at alive.
  std::shared_ptr<const std::vector<MindMapNode>> list;
  std::unordered_map<std::string_view, std::size_t> byId;
  std::vector<Link> links;
  std::vector<std::vector<std::size_t>> linksOfNode;

 private:
  void fileCurvePieces() const;
  void fileNodes() const;

  // Grid cells of kCellSize canvas units → the pieces (link × kCurvePieces + piece) whose box
  // reaches into them; the same for the node boxes.
  mutable bool piecesFiled_ = false;
  mutable std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
  mutable std::vector<std::uint32_t> farPieces_;
  mutable bool nodesFiled_ = false;
  mutable std::unordered_map<std::int64_t, std::vector<std::size_t>> nodeCells_;
  mutable std::vector<std::size_t> farNodes_;
};

ConnectionIndex::Reading::Reading(std::shared_ptr<const std::vector<MindMapNode>> read) : list(std::move(read)) {
  const std::vector<MindMapNode>& all = *list;
  byId.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) byId.emplace(all[i].id(), i);
  linksOfNode.resize(all.size());
  auto add = [&](Link link) {
    linksOfNode[link.source].push_back(links.size());
    if (link.target != link.source) linksOfNode[link.target].push_back(links.size());
    links.push_back(link);
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (const std::string& text : all[i].connections()) {
      const std::optional<ConnectionEntry> entry = readConnectionEntry(text);
      if (!entry) continue;
      const std::optional<std::size_t> target = find(entry->targetId);
      if (!target) continue;
      add({.source = i, .target = *target, .sided = true, .fromSide = entry->fromSide, .toSide = entry->toSide,
           .colorIndex = entry->colorIndex});
    }
    for (const std::string& id : all[i].connectedTo()) {
      if (const std::optional<std::size_t> target = find(id)) add({.source = i, .target = *target});
    }
  }
}

void ConnectionIndex::Reading::fileCurvePieces() const {
  piecesFiled_ = true;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const ConnectionCurve curve = curveOf(links[i], *list);
    for (int piece = 0; piece < kCurvePieces; ++piece) {
      const auto entry = static_cast<std::uint32_t>(i * kCurvePieces + piece);
      const CellSpan span = cellsOf(pieceHull(curve, piece));
      if (span.tooLarge) {
        farPieces_.push_back(entry);
      } else {
        forCells(span, [&](std::int64_t key) { cells_[key].push_back(entry); });
      }
    }
  }
}

void ConnectionIndex::Reading::fileNodes() const {
  nodesFiled_ = true;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const CellSpan span = cellsOf(boxOf((*list)[i]));
    if (span.tooLarge) {
      farNodes_.push_back(i);
    } else {
      forCells(span, [&](std::int64_t key) { nodeCells_[key].push_back(i); });
    }
  }
}

std::vector<ConnectionIndex::NearLink> ConnectionIndex::Reading::linksNear(const CellSpan& span) const {
  if (!piecesFiled_) fileCurvePieces();
  std::unordered_map<std::size_t, std::uint32_t> pieces;
  const auto take = [&](std::uint32_t entry) { pieces[entry / kCurvePieces] |= 1u << (entry % kCurvePieces); };
  forCells(span, [&](std::int64_t key) {
    const auto cell = cells_.find(key);
    if (cell == cells_.end()) return;
    for (const std::uint32_t entry : cell->second) take(entry);
  });
  for (const std::uint32_t entry : farPieces_) take(entry);
  std::vector<NearLink> near;
  near.reserve(pieces.size());
  for (const auto& [link, mask] : pieces) near.push_back({link, mask});
  return near;
}

std::vector<std::size_t> ConnectionIndex::Reading::nodesNear(const CellSpan& span) const {
  if (!nodesFiled_) fileNodes();
  std::vector<std::size_t> near;
  forCells(span, [&](std::int64_t key) {
    const auto cell = nodeCells_.find(key);
    if (cell != nodeCells_.end()) near.insert(near.end(), cell->second.begin(), cell->second.end());
  });
  near.insert(near.end(), farNodes_.begin(), farNodes_.end());
  return near;
}

ConnectionIndex::ConnectionIndex(std::shared_ptr<const std::vector<MindMapNode>> list) : nodes(std::move(list)) {
  if (nodes) reading_ = std::make_shared<const Reading>(nodes);
}

std::shared_ptr<const ConnectionIndex> ConnectionIndex::updated(const std::shared_ptr<const ConnectionIndex>& base,
                                                                std::shared_ptr<const std::vector<MindMapNode>> list,
                                                                const std::vector<std::size_t>& changed) {
  const auto fresh = [&] { return std::make_shared<const ConnectionIndex>(list); };
  if (!base || !base->reading_ || !list || list->size() != base->nodes->size() ||
      base->movedNodes_.size() + changed.size() > kMostMovedNodes) {
    return fresh();
  }
  for (const std::size_t at : changed) {
    if (at >= list->size()) return fresh();
    const MindMapNode& now = (*list)[at];
    const MindMapNode& before = (*base->nodes)[at];
    // Other entries make other links.
    if (now.id() != before.id() || now.connections() != before.connections() ||
        now.connectedTo() != before.connectedTo()) {
      return fresh();
    }
  }
  std::shared_ptr<ConnectionIndex> index(new ConnectionIndex());
  index->nodes = std::move(list);
  index->reading_ = base->reading_;
  index->movedNodes_ = base->movedNodes_;
  index->movedNodes_.insert(index->movedNodes_.end(), changed.begin(), changed.end());
  std::sort(index->movedNodes_.begin(), index->movedNodes_.end());
  index->movedNodes_.erase(std::unique(index->movedNodes_.begin(), index->movedNodes_.end()), index->movedNodes_.end());
  for (const std::size_t at : index->movedNodes_) {
    const std::vector<std::size_t>& links = index->reading_->linksOfNode[at];
    index->movedLinks_.insert(index->movedLinks_.end(), links.begin(), links.end());
  }
  std::sort(index->movedLinks_.begin(), index->movedLinks_.end());
  index->movedLinks_.erase(std::unique(index->movedLinks_.begin(), index->movedLinks_.end()), index->movedLinks_.end());
  return index;
}

std::optional<std::size_t> ConnectionIndex::find(std::string_view id) const {
  if (!reading_) return std::nullopt;
  return reading_->find(id);
}

const std::vector<ConnectionIndex::Link>& ConnectionIndex::links() const {
  static const std::vector<Link> kNone;
  return reading_ ? reading_->links : kNone;
}

const std::vector<std::size_t>& ConnectionIndex::linksOfNode(std::size_t at) const { return reading_->linksOfNode[at]; }

ConnectionCurve ConnectionIndex::canvasCurve(const Link& link) const { return curveOf(link, *nodes); }

std::vector<ConnectionIndex::NearLink> ConnectionIndex::linksNear(const QRectF& area) const {
  std::vector<NearLink> near;
  if (!reading_) return near;
  const CellSpan span = cellsOf(area);
  if (span.tooLarge) {
    near.resize(links().size());
    for (std::size_t i = 0; i < near.size(); ++i) near[i] = {i, kAllPieces};
    return near;
  }
  near = reading_->linksNear(span);
  if (!movedLinks_.empty()) {
    // The grid has the moved links where they were: they are looked at where they are now.
    std::erase_if(near, [&](const NearLink& link) {
      return std::binary_search(movedLinks_.begin(), movedLinks_.end(), link.link);
    });
    for (const std::size_t link : movedLinks_) {
      const ConnectionCurve curve = canvasCurve(links()[link]);
      std::uint32_t pieces = 0;
      for (int piece = 0; piece < kCurvePieces; ++piece) {
        if (touches(pieceHull(curve, piece), area)) pieces |= 1u << piece;
      }
      if (pieces != 0) near.push_back({link, pieces});
    }
  }
  std::sort(near.begin(), near.end(), [](const NearLink& a, const NearLink& b) { return a.link < b.link; });
  return near;
}

std::vector<std::size_t> ConnectionIndex::nodesNear(const QRectF& area) const {
  std::vector<std::size_t> near;
  if (!reading_) return near;
  const CellSpan span = cellsOf(area);
  if (span.tooLarge) {
    near.resize(nodes->size());
    for (std::size_t i = 0; i < near.size(); ++i) near[i] = i;
    return near;
  }
  near = reading_->nodesNear(span);
  if (!movedNodes_.empty()) {
    std::erase_if(near, [&](std::size_t at) { return std::binary_search(movedNodes_.begin(), movedNodes_.end(), at); });
    for (const std::size_t at : movedNodes_) {
      if (touches(boxOf((*nodes)[at]), area)) near.push_back(at);
    }
  }
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  return near;
}

std::optional<NodeAnchor> hitAnchor(const QPointF& p, const ConnectionIndex& index, double zoom, const QPointF& offset,
                                    const std::optional<std::string>& skipId) {
  if (!index.nodes) return std::nullopt;
  // An anchor lies on its node's box, so a hit one's box reaches within the hit distance of p.
  const double reach = zoom > 0 ? kAnchorHitReach / zoom + 1 : kEverywhere;
  const QPointF at = zoom > 0 ? (p - offset) / zoom : QPointF();
  for (const std::size_t i : index.nodesNear(QRectF(at - QPointF(reach, reach), at + QPointF(reach, reach)))) {
    const MindMapNode& node = (*index.nodes)[i];
    if (skipId && node.id() == *skipId) continue;
    if (const std::optional<ConnectionSide> side = anchorNear(p, node, zoom, offset)) return NodeAnchor{node.id(), *side};
  }
  return std::nullopt;
}

std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset) {
  if (!index.nodes) return std::nullopt;
  const std::vector<MindMapNode>& nodes = *index.nodes;
  // A hit lies within 8 px of a point on the curve, so inside the reach of a piece near the
  // point; the candidates come in list order, so the first hit is the one a walk of all finds.
  // Without a zoom to measure by, every link is a candidate.
  const double reach = 8 / zoom + 1;
  const QPointF at = (p - offset) / zoom;
  const QRectF near = zoom > 0 ? QRectF(at - QPointF(reach, reach), at + QPointF(reach, reach))
                               : QRectF(-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
  for (const ConnectionIndex::NearLink& candidate : index.linksNear(near)) {
    const ConnectionIndex::Link& link = index.links()[candidate.link];
    if (!link.sided) continue;
    const MindMapNode& source = nodes[link.source];
    const MindMapNode& target = nodes[link.target];
    const QPointF start = connectionAnchor(source, link.fromSide, zoom, offset);
    const QPointF end = connectionAnchor(target, link.toSide, zoom, offset);
    // The curve's samples lie inside the box of its four points: a point 8 px outside it is near
    // none of them.
    const ConnectionCurve curve = connectionCurve(start, link.fromSide, end, link.toSide, zoom);
    const double left = std::min({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()}) - 8;
    const double right = std::max({curve.start.x(), curve.c1.x(), curve.c2.x(), curve.end.x()}) + 8;
    const double top = std::min({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()}) - 8;
    const double bottom = std::max({curve.start.y(), curve.c1.y(), curve.c2.y(), curve.end.y()}) + 8;
    if (p.x() < left || p.x() > right || p.y() < top || p.y() > bottom) continue;
    if (nearConnectionCurve(p, start, end, link.fromSide, link.toSide, zoom)) {
      return ConnectionRoute{source.id(), link.fromSide, target.id(), link.toSide};
    }
  }
  return std::nullopt;
}

}  // namespace velmora
