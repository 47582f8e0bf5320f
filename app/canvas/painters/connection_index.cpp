#include "app/canvas/painters/connection_index.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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
constexpr std::size_t kGone = static_cast<std::size_t>(-1);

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
  std::shared_ptr<const LinkTable> table;
  // The ids entries name that no node of the list has.
  std::unordered_set<std::string> unresolved;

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

namespace {

void addLink(ConnectionIndex::Link link, std::vector<ConnectionIndex::Link>& links,
             std::vector<std::vector<std::size_t>>& linksOfNode) {
  linksOfNode[link.source].push_back(links.size());
  if (link.target != link.source) linksOfNode[link.target].push_back(links.size());
  links.push_back(link);
}

// The links of the node at `at`, in paint order, to the nodes `find` resolves; `unresolved` gets
// the ids it does not.
template <class Find, class Unresolved>
void readLinksOf(const MindMapNode& node, std::size_t at, Find find, Unresolved unresolved,
                 std::vector<ConnectionIndex::Link>& links, std::vector<std::vector<std::size_t>>& linksOfNode) {
  for (const std::string& text : node.connections()) {
    const std::optional<ConnectionEntry> entry = readConnectionEntry(text);
    if (!entry) continue;
    const std::optional<std::size_t> target = find(entry->targetId);
    if (!target) {
      unresolved(entry->targetId);
      continue;
    }
    addLink({.source = at, .target = *target, .sided = true, .fromSide = entry->fromSide, .toSide = entry->toSide,
             .colorIndex = entry->colorIndex},
            links, linksOfNode);
  }
  for (const std::string& id : node.connectedTo()) {
    if (const std::optional<std::size_t> target = find(id)) {
      addLink({.source = at, .target = *target}, links, linksOfNode);
    } else {
      unresolved(id);
    }
  }
}

}  // namespace

ConnectionIndex::Reading::Reading(std::shared_ptr<const std::vector<MindMapNode>> read) : list(std::move(read)) {
  const std::vector<MindMapNode>& all = *list;
  byId.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) byId.emplace(all[i].id(), i);
  auto read_ = std::make_shared<LinkTable>();
  read_->linksOfNode.resize(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    readLinksOf(
        all[i], i, [this](std::string_view id) { return find(id); },
        [this](std::string_view id) { unresolved.emplace(id); }, read_->links, read_->linksOfNode);
  }
  table = std::move(read_);
}

void ConnectionIndex::Reading::fileCurvePieces() const {
  piecesFiled_ = true;
  const std::vector<Link>& links = table->links;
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
  if (!nodes) return;
  reading_ = std::make_shared<const Reading>(nodes);
  table_ = reading_->table;
}

std::shared_ptr<const ConnectionIndex> ConnectionIndex::updated(const std::shared_ptr<const ConnectionIndex>& base,
                                                                std::shared_ptr<const std::vector<MindMapNode>> list,
                                                                const ListChange& change) {
  const auto fresh = [&] { return std::make_shared<const ConnectionIndex>(list); };
  if (!base || !base->reading_ || !list ||
      base->movedNodes_.size() + change.changed.size() + change.inserted.size() > kMostMovedNodes) {
    return fresh();
  }
  if (change.removed.empty() && change.inserted.empty()) {
    std::shared_ptr<const ConnectionIndex> index = movedInPlace(*base, list, change.changed);
    return index ? index : fresh();
  }
  ListChange sorted = change;
  for (std::vector<std::size_t>* positions : {&sorted.removed, &sorted.inserted}) {
    std::sort(positions->begin(), positions->end());
    positions->erase(std::unique(positions->begin(), positions->end()), positions->end());
  }
  const std::size_t was = base->nodes->size();
  if ((!sorted.removed.empty() && sorted.removed.back() >= was) ||
      (!sorted.inserted.empty() && sorted.inserted.back() >= list->size()) ||
      list->size() + sorted.removed.size() != was + sorted.inserted.size()) {
    return fresh();
  }
  std::shared_ptr<const ConnectionIndex> index = spliced(*base, list, sorted);
  return index ? index : fresh();
}

std::shared_ptr<const ConnectionIndex> ConnectionIndex::spliced(const ConnectionIndex& base,
                                                                std::shared_ptr<const std::vector<MindMapNode>> list,
                                                                const ListChange& change) {
  const std::vector<MindMapNode>& was = *base.nodes;
  const std::vector<MindMapNode>& now = *list;
  // Where each node of the base list stands now, and back; the others keep their order.
  std::vector<std::size_t> toNow(was.size(), kGone);
  std::vector<std::size_t> toBase(now.size(), kGone);
  for (std::size_t i = 0, b = 0, removed = 0, inserted = 0; i < now.size(); ++i) {
    if (inserted < change.inserted.size() && change.inserted[inserted] == i) {
      ++inserted;
      continue;
    }
    for (; removed < change.removed.size() && change.removed[removed] == b; ++removed) ++b;
    if (b >= was.size() || was[b].id() != now[i].id()) return nullptr;
    toNow[b] = i;
    toBase[i] = b++;
  }
  for (const std::size_t at : change.changed) {
    if (at >= now.size()) return nullptr;
    // Other entries make other links; a node put in is read anyway.
    if (toBase[at] == kGone) continue;
    const MindMapNode& before = was[toBase[at]];
    if (now[at].connections() != before.connections() || now[at].connectedTo() != before.connectedTo()) return nullptr;
  }
  // Links to a new node from the others would be missing, as would those to a node that comes back.
  std::unordered_set<std::string_view> newIds;
  for (const std::size_t at : change.inserted) {
    const std::string& id = now[at].id();
    if (!newIds.insert(id).second || base.reading_->find(id) || base.addedById_.contains(id) || base.namesUnresolved(id)) {
      return nullptr;
    }
  }
  // A node taken out that is not the one its id finds would leave the links to the other one.
  for (const std::size_t at : change.removed) {
    if (base.find(was[at].id()) != at) return nullptr;
  }

  std::shared_ptr<ConnectionIndex> index(new ConnectionIndex());
  index->nodes = std::move(list);
  index->reading_ = base.reading_;
  index->unresolved_ = base.unresolved_;
  for (const auto& [id, at] : base.addedById_) {
    if (toNow[at] != kGone) index->addedById_.emplace(id, toNow[at]);
  }
  for (const std::size_t at : change.inserted) index->addedById_.emplace(now[at].id(), at);
  const std::size_t readCount = base.reading_->list->size();
  index->nodeAt_.resize(readCount);
  for (std::size_t r = 0; r < readCount; ++r) {
    const std::size_t at = base.nodeAt_.empty() ? r : base.nodeAt_[r];
    index->nodeAt_[r] = at == kGone ? kGone : toNow[at];
  }

  // The links in paint order: the base's, without those of the nodes taken out, and the new
  // nodes' read from their entries.
  auto table = std::make_shared<LinkTable>();
  table->linksOfNode.resize(now.size());
  const std::vector<Link>& baseLinks = base.links();
  std::vector<std::size_t> linkToNow(baseLinks.size(), kGone);
  std::size_t next = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (toBase[i] == kGone) {
      readLinksOf(
          now[i], i, [&index](std::string_view id) { return index->find(id); },
          [&index](std::string_view id) { index->unresolved_.emplace_back(id); }, table->links, table->linksOfNode);
      continue;
    }
    const std::size_t b = toBase[i];
    // The links of nodes taken out before this one.
    while (next < baseLinks.size() && baseLinks[next].source < b) ++next;
    for (; next < baseLinks.size() && baseLinks[next].source == b; ++next) {
      Link link = baseLinks[next];
      const std::size_t target = toNow[link.target];
      if (target == kGone) {
        index->unresolved_.push_back(was[link.target].id());
        continue;
      }
      link.source = i;
      link.target = target;
      linkToNow[next] = table->links.size();
      addLink(link, table->links, table->linksOfNode);
    }
  }
  if (index->unresolved_.size() > kMostMovedNodes) return nullptr;
  const std::size_t readLinks = base.reading_->table->links.size();
  index->linkAt_.resize(readLinks);
  for (std::size_t r = 0; r < readLinks; ++r) {
    const std::size_t at = base.linkAt_.empty() ? r : base.linkAt_[r];
    index->linkAt_[r] = at == kGone ? kGone : linkToNow[at];
  }
  index->table_ = std::move(table);

  for (const std::size_t at : base.movedNodes_) {
    if (toNow[at] != kGone) index->movedNodes_.push_back(toNow[at]);
  }
  index->movedNodes_.insert(index->movedNodes_.end(), change.inserted.begin(), change.inserted.end());
  index->movedNodes_.insert(index->movedNodes_.end(), change.changed.begin(), change.changed.end());
  index->noteMovedLinks();
  return index;
}

std::shared_ptr<const ConnectionIndex> ConnectionIndex::movedInPlace(const ConnectionIndex& base,
                                                                     std::shared_ptr<const std::vector<MindMapNode>> list,
                                                                     const std::vector<std::size_t>& changed) {
  if (list->size() != base.nodes->size()) return nullptr;
  for (const std::size_t at : changed) {
    if (at >= list->size()) return nullptr;
    const MindMapNode& now = (*list)[at];
    const MindMapNode& before = (*base.nodes)[at];
    // Other entries make other links.
    if (now.id() != before.id() || now.connections() != before.connections() ||
        now.connectedTo() != before.connectedTo()) {
      return nullptr;
    }
  }
  std::shared_ptr<ConnectionIndex> index(new ConnectionIndex(base));
  index->nodes = std::move(list);
  index->movedNodes_.insert(index->movedNodes_.end(), changed.begin(), changed.end());
  index->noteMovedLinks();
  return index;
}

void ConnectionIndex::noteMovedLinks() {
  std::sort(movedNodes_.begin(), movedNodes_.end());
  movedNodes_.erase(std::unique(movedNodes_.begin(), movedNodes_.end()), movedNodes_.end());
  movedLinks_.clear();
  for (const std::size_t at : movedNodes_) {
    const std::vector<std::size_t>& links = table_->linksOfNode[at];
    movedLinks_.insert(movedLinks_.end(), links.begin(), links.end());
  }
  std::sort(movedLinks_.begin(), movedLinks_.end());
  movedLinks_.erase(std::unique(movedLinks_.begin(), movedLinks_.end()), movedLinks_.end());
}

bool ConnectionIndex::namesUnresolved(const std::string& id) const {
  return reading_->unresolved.contains(id) || std::find(unresolved_.begin(), unresolved_.end(), id) != unresolved_.end();
}

std::optional<std::size_t> ConnectionIndex::find(std::string_view id) const {
  if (!reading_) return std::nullopt;
  if (!addedById_.empty()) {
    if (const auto added = addedById_.find(std::string(id)); added != addedById_.end()) return added->second;
  }
  const std::optional<std::size_t> read = reading_->find(id);
  if (!read || nodeAt_.empty()) return read;
  if (nodeAt_[*read] == kGone) return std::nullopt;
  return nodeAt_[*read];
}

const std::vector<ConnectionIndex::Link>& ConnectionIndex::links() const {
  static const std::vector<Link> kNone;
  return table_ ? table_->links : kNone;
}

const std::vector<std::size_t>& ConnectionIndex::linksOfNode(std::size_t at) const { return table_->linksOfNode[at]; }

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
  if (!linkAt_.empty()) {
    // The grid files the reading's links: each is where it stands now, or gone.
    for (NearLink& link : near) link.link = linkAt_[link.link];
    std::erase_if(near, [](const NearLink& link) { return link.link == kGone; });
  }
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
  if (!nodeAt_.empty()) {
    for (std::size_t& at : near) at = nodeAt_[at];
    std::erase(near, kGone);
  }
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
