#include "app/canvas/painters/connection_index.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/painters/connection_geometry.h"

namespace velmora {

ConnectionIndex::ConnectionIndex(std::shared_ptr<const std::vector<MindMapNode>> list) : nodes(std::move(list)) {
  if (!nodes) return;
  const std::vector<MindMapNode>& all = *nodes;
  byId_.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) byId_.emplace(all[i].id(), i);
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

std::optional<std::size_t> ConnectionIndex::find(std::string_view id) const {
  const auto found = byId_.find(id);
  if (found == byId_.end()) return std::nullopt;
  return found->second;
}

namespace {

constexpr double kCellSize = 256;
// A box over more cells than this on a side (a far-flung node, a zoomed-out view) is not worth
// the grid: its pieces are kept apart and a query that large looks at every piece.
constexpr std::int64_t kMostCellsOnASide = 512;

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

}  // namespace

ConnectionCurve ConnectionIndex::canvasCurve(const Link& link) const {
  const MindMapNode& source = (*nodes)[link.source];
  const MindMapNode& target = (*nodes)[link.target];
  if (link.sided) {
    return connectionCurve(connectionAnchor(source, link.fromSide, 1, QPointF()), link.fromSide,
                           connectionAnchor(target, link.toSide, 1, QPointF()), link.toSide, 1);
  }
  const QPointF a(source.x() + source.width() / 2, source.y() + source.height() / 2);
  const QPointF b(target.x() + target.width() / 2, target.y() + target.height() / 2);
  const double m = (a.x() + b.x()) / 2;
  return {a, QPointF(m, a.y()), QPointF(m, b.y()), b};
}

void ConnectionIndex::fileCurvePieces() const {
  piecesFiled_ = true;
  if (!nodes) return;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const ConnectionCurve curve = canvasCurve(links[i]);
    for (int piece = 0; piece < kCurvePieces; ++piece) {
      const QRectF box = connectionCurveHull(
          connectionCurvePart(curve, piece / double(kCurvePieces), (piece + 1) / double(kCurvePieces)));
      const auto entry = static_cast<std::uint32_t>(i * kCurvePieces + piece);
      const CellSpan span = cellsOf(box);
      if (span.tooLarge) {
        farPieces_.push_back(entry);
      } else {
        forCells(span, [&](std::int64_t key) { cells_[key].push_back(entry); });
      }
    }
  }
}

std::vector<ConnectionIndex::NearLink> ConnectionIndex::linksNear(const QRectF& area) const {
  if (!piecesFiled_) fileCurvePieces();
  const CellSpan span = cellsOf(area);
  if (span.tooLarge) {
    std::vector<NearLink> every(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) every[i] = {i, kAllPieces};
    return every;
  }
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
  std::sort(near.begin(), near.end(), [](const NearLink& a, const NearLink& b) { return a.link < b.link; });
  return near;
}

std::optional<ConnectionRoute> hitConnection(const QPointF& p, const ConnectionIndex& index, double zoom,
                                             const QPointF& offset) {
  if (!index.nodes) return std::nullopt;
  const std::vector<MindMapNode>& nodes = *index.nodes;
  for (const ConnectionIndex::Link& link : index.links) {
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
