#include "app/canvas/painters/connections_painter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "app/canvas/painters/connection_geometry.h"
#include "app/canvas/painters/painter_strokes.h"
#include "app/canvas/painters/view_scroll.h"
#include "app/theme/color_rules.h"

namespace velmora {

namespace {

QPointF draftLerp(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

QPointF legacyBoxCentre(const MindMapNode& node, double zoom, const QPointF& offset) {
  return QPointF((node.x() + node.width() / 2) * zoom + offset.x(), (node.y() + node.height() / 2) * zoom + offset.y());
}

// How far a stroke reaches past the points of its curve: half the widest pen, the arrow head
// and a pixel of antialiasing.
double strokeMargin(double k) { return k * 8 + 8 * k + 2; }

QRectF boundsOf(std::initializer_list<QPointF> points, double margin) {
  double left = points.begin()->x();
  double right = left;
  double top = points.begin()->y();
  double bottom = top;
  for (const QPointF& p : points) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  return QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin));
}

class ConnectionsPainting {
 public:
  ConnectionsPainting(const ConnectionsPainter& inputs, QPainter* painter)
      : in_(inputs), painter_(painter), k_(connectionStrokeScale(inputs.zoom)) {
    if (!in_.nodes) return;
    index_ = in_.index && in_.index->nodes == in_.nodes ? in_.index : std::make_shared<const ConnectionIndex>(in_.nodes);
    // A copy of only the nodes a gesture moves live; every other end is the given node itself.
    if (in_.liveNodeRects) {
      for (const auto& [id, box] : *in_.liveNodeRects) {
        const std::optional<std::size_t> at = index_->find(id);
        if (!at) continue;
        live_.emplace(*at, (*in_.nodes)[*at].copyWith({.x = box.x, .y = box.y, .width = box.width, .height = box.height}));
      }
    }
  }

  void run(const std::optional<QRectF>& exposed) {
    if (!in_.nodes) return;
    exposed_ = exposed;
    for (const ConnectionIndex::NearLink& near : linksToPaint()) drawLink(index_->links()[near.link], near.pieces);
    strokeGathered();
    if (in_.part == ConnectionsPainter::Part::settled) return;
    forEachDraft([&](const QColor& color, const std::optional<DraftCurve>& curve) {
      if (curve) drawDraft(color, *curve);
    });
  }

  // The view pixels the drafts cover at most: the box of each curve's four points, the end's dot
  // and the stroke.
  QRectF reachOfDrafts() const {
    QRectF reach;
    if (!in_.nodes) return reach;
    forEachDraft([&](const QColor&, const std::optional<DraftCurve>& curve) {
      if (curve) reach |= boundsOf({curve->start, curve->c1, curve->c2, curve->end}, strokeMargin(k_) + 6);
    });
    return reach;
  }

  // The view pixels of one sided connection, as the list has it.
  QRectF reachOfRoute(const ConnectionRoute& route) const {
    if (!in_.nodes) return {};
    const std::optional<std::size_t> at = index_->find(route.sourceId);
    if (!at) return {};
    QRectF reach;
    for (const std::size_t i : index_->linksOfNode(*at)) {
      const ConnectionIndex::Link& link = index_->links()[i];
      if (link.sided && link.source == *at && link.fromSide == route.fromSide && link.toSide == route.toSide &&
          (*in_.nodes)[link.target].id() == route.targetId) {
        reach |= boundsOfLink(link);
      }
    }
    return reach;
  }

  QRectF reachOfNodes(const std::vector<std::string>& ids) const {
    QRectF reach;
    if (!in_.nodes) return reach;
    for (const std::string& id : ids) {
      const std::optional<std::size_t> at = index_->find(id);
      if (!at) continue;
      for (const std::size_t link : index_->linksOfNode(*at)) reach |= boundsOfLink(index_->links()[link]);
    }
    return reach;
  }

 private:
  static constexpr std::uint32_t kWholeCurve = ConnectionIndex::kAllPieces;

  // The links whose pieces come near the exposed area (every link without one), in paint order.
  // The links of the nodes a gesture moves are not where the index has them: they are painted
  // whole, by the moving layer when the connections are split in two.
  std::vector<ConnectionIndex::NearLink> linksToPaint() const {
    using Part = ConnectionsPainter::Part;
    std::set<std::size_t> moving;
    for (const auto& [at, node] : live_) moving.insert(index_->linksOfNode(at).begin(), index_->linksOfNode(at).end());
    std::vector<ConnectionIndex::NearLink> links;
    if (in_.part == Part::moving) {
      for (const std::size_t link : moving) links.push_back({link, kWholeCurve});
      return links;
    }
    for (const ConnectionIndex::NearLink& near : linksNearExposed()) {
      if (!moving.contains(near.link)) links.push_back(near);
    }
    if (in_.part == Part::all && !moving.empty()) {
      for (const std::size_t link : moving) links.push_back({link, kWholeCurve});
      std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.link < b.link; });
    }
    return links;
  }

  // Every link whose pieces come near the exposed area (every link, whole, without one), with
  // each as the list has it.
  std::vector<ConnectionIndex::NearLink> linksNearExposed() const {
    const auto everyLink = [&] {
      std::vector<ConnectionIndex::NearLink> links;
      links.reserve(index_->links().size());
      for (std::size_t i = 0; i < index_->links().size(); ++i) links.push_back({i, kWholeCurve});
      return links;
    };
    if (!exposed_ || in_.zoom <= 0) return everyLink();
    const double margin = strokeMargin(k_) / in_.zoom;
    const QRectF area((exposed_->topLeft() - in_.viewOffset) / in_.zoom, exposed_->size() / in_.zoom);
    // With the whole map in view every link starts inside the area and comes near it: the grid
    // would name them all, piece by piece, at more cost than taking them.
    if (everyLinkStartsIn(area)) return everyLink();
    return index_->linksNear(area.adjusted(-margin, -margin, margin, margin));
  }

  // Whether every link starts inside `area` (canvas units): an anchor lies within half the
  // longer side and 10 units of its node's centre however the node is turned, a plain link's
  // end at the centre.
  bool everyLinkStartsIn(const QRectF& area) const {
    for (const MindMapNode& node : *in_.nodes) {
      const double reach = std::max(node.width(), node.height()) / 2 + 10;
      const QPointF centre(node.x() + node.width() / 2, node.y() + node.height() / 2);
      if (!area.contains(QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)))) return false;
    }
    return true;
  }

  const MindMapNode& nodeAt(std::size_t at) const {
    const auto live = live_.find(at);
    return live == live_.end() ? (*in_.nodes)[at] : live->second;
  }
  const MindMapNode* nodeById(const std::string& id) const {
    const std::optional<std::size_t> at = index_->find(id);
    return at ? &nodeAt(*at) : nullptr;
  }

  QRectF boundsOfLink(const ConnectionIndex::Link& link) const {
    const MindMapNode& source = nodeAt(link.source);
    const MindMapNode& target = nodeAt(link.target);
    if (link.sided) {
      const ConnectionCurve curve = connectionCurve(anchor(source, link.fromSide), link.fromSide,
                                                    anchor(target, link.toSide), link.toSide, in_.zoom);
      return boundsOf({curve.start, curve.c1, curve.c2, curve.end}, strokeMargin(k_));
    }
    const QPointF a = legacyBoxCentre(source, in_.zoom, in_.viewOffset);
    const QPointF b = legacyBoxCentre(target, in_.zoom, in_.viewOffset);
    return boundsOf({a, b}, strokeMargin(k_));
  }

  void drawLink(const ConnectionIndex::Link& link, std::uint32_t pieces) {
    // A cubic curve stays inside the hull of its four points, so its box tells whether it can
    // reach the exposed area.
    if (exposed_ && !exposed_->intersects(boundsOfLink(link))) return;
    const MindMapNode& source = nodeAt(link.source);
    const MindMapNode& target = nodeAt(link.target);
    if (!link.sided) {
      drawLegacy(source, target, pieces);
      return;
    }
    const ConnectionRoute route{source.id(), link.fromSide, target.id(), link.toSide};
    const bool selected = in_.selectedConnection == route;
    const bool hovered = !selected && in_.hoveredConnection == route;
    drawSided(source, link.fromSide, target, link.toSide, link.colorIndex, hovered, selected, pieces);
  }

  // Whether the curve passes near the exposed area: some piece of it does. The curve is then
  // stroked whole, which leaves exactly the pixels a paint of everything leaves; a curve whose
  // box only spans the area is left out.
  bool passesNear(const ConnectionCurve& curve, std::uint32_t pieces) const {
    if (pieces == kWholeCurve || !exposed_) return true;
    const double margin = strokeMargin(k_);
    constexpr int kPieces = ConnectionIndex::kCurvePieces;
    for (int piece = 0; piece < kPieces; ++piece) {
      if (!(pieces & (1u << piece))) continue;
      const QRectF hull =
          connectionCurveHull(connectionCurvePart(curve, piece / double(kPieces), (piece + 1) / double(kPieces)));
      if (exposed_->intersects(hull.adjusted(-margin, -margin, margin, margin))) return true;
    }
    return false;
  }

  QPointF anchor(const MindMapNode& node, ConnectionSide side) const {
    return connectionAnchor(node, side, in_.zoom, in_.viewOffset);
  }

  // The path to stroke: the whole curve, or for a curve far longer than any view only the stretch
  // that passes near the exposed area. Stroking costs the whole length, of which such a curve
  // shows a small part; shorter curves are stroked whole, so every repaint of them is the same.
  QPainterPath strokedPath(const ConnectionCurve& curve) const {
    constexpr double kLongCurve = 4096;  // view pixels across
    constexpr double kStretch = 256;     // view pixels a stretch spans at most
    ConnectionCurve part = curve;
    const QRectF box = connectionCurveHull(curve);
    if (exposed_ && std::max(box.width(), box.height()) > kLongCurve) {
      const int count = static_cast<int>(std::min(4096.0, std::ceil(std::max(box.width(), box.height()) / kStretch)));
      const double margin = strokeMargin(k_);
      std::optional<int> first;
      int last = 0;
      for (int piece = 0; piece < count; ++piece) {
        const QRectF hull = connectionCurveHull(connectionCurvePart(curve, piece / double(count), (piece + 1) / double(count)));
        if (!exposed_->intersects(hull.adjusted(-margin, -margin, margin, margin))) continue;
        if (!first) first = piece;
        last = piece;
      }
      if (!first) return {};
      // One stretch more on each side, so the cut ends lie outside what is painted.
      part = connectionCurvePart(curve, std::max(0, *first - 1) / double(count), std::min(count, last + 2) / double(count));
    }
    QPainterPath path(part.start);
    path.cubicTo(part.c1, part.c2, part.end);
    return path;
  }

  void drawSided(const MindMapNode& source, ConnectionSide fromSide, const MindMapNode& target, ConnectionSide toSide,
                 std::int64_t colorIndex, bool hovered, bool selected, std::uint32_t pieces) {
    const QColor color = selected ? in_.accentColor : colorIndex < 0 ? in_.lineColor : colorForIndex(colorIndex);
    const ConnectionCurve curve = connectionCurve(anchor(source, fromSide), fromSide, anchor(target, toSide), toSide,
                                                  in_.zoom);
    if (!passesNear(curve, pieces)) return;
    const QPainterPath path = strokedPath(curve);
    if (selected || hovered) {
      // Over the curves before it, as closer in.
      strokeGathered();
      painter_->strokePath(path, roundPen(withOpacity(color, selected ? 0.3 : 0.18), k_ * (selected ? 8 : 6)));
    }
    const QPen pen = roundPen(selected || hovered ? color : withOpacity(color, 0.8),
                                   k_ * (selected ? 4 : hovered ? 3 : 2));
    if (!connectionArrowHeadsShown(in_.zoom) && !selected && !hovered) {
      gather(path, pen);
      return;
    }
    painter_->strokePath(path, pen);
    if (!connectionArrowHeadsShown(in_.zoom)) return;
    painter_->setPen(pen);
    drawArrowHead(*painter_, curve.c2, curve.end, k_);
  }

  void drawLegacy(const MindMapNode& source, const MindMapNode& target, std::uint32_t pieces) {
    const QPen pen = roundPen(withOpacity(colorForIndex(source.colorIndex()), 0.6), k_ * 2);
    const QPointF a = legacyBoxCentre(source, in_.zoom, in_.viewOffset);
    const QPointF b = legacyBoxCentre(target, in_.zoom, in_.viewOffset);
    const double m = (a.x() + b.x()) / 2;
    const ConnectionCurve curve{a, QPointF(m, a.y()), QPointF(m, b.y()), b};
    if (!passesNear(curve, pieces)) return;
    if (!connectionArrowHeadsShown(in_.zoom)) {
      gather(strokedPath(curve), pen);
      return;
    }
    painter_->strokePath(strokedPath(curve), pen);
    painter_->setPen(pen);
    // From the second handle, so the head lies along x; atan2(0, 0) = 0 points it to +x when both
    // centres share x.
    drawArrowHead(*painter_, QPointF(m, b.y()), b, k_);
  }

  // The curve a connection being drawn shows: from its source's side to the pointer, bent onto
  // the target's side as far as the snap has gone (t).
  struct DraftCurve {
    QPointF start, c1, c2, end;
    double t = 0;
  };
  std::optional<DraftCurve> draftCurve(const std::optional<std::string>& sourceId,
                                       const std::optional<ConnectionSide>& side, const std::optional<QPointF>& point,
                                       const std::optional<std::string>& targetId,
                                       const std::optional<ConnectionSide>& targetSide, double snap) const {
    if (!sourceId || !side || !point) return std::nullopt;
    const MindMapNode* source = nodeById(*sourceId);
    if (!source) return std::nullopt;
    const QPointF a = anchor(*source, *side);
    const QPointF p = *point;
    QPointF c1;
    QPointF c2;
    if (*side == ConnectionSide::left || *side == ConnectionSide::right) {
      c1 = QPointF((a.x() + p.x()) / 2, a.y());
      c2 = QPointF((a.x() + p.x()) / 2, p.y());
    } else {
      c1 = QPointF(a.x(), (a.y() + p.y()) / 2);
      c2 = QPointF(p.x(), (a.y() + p.y()) / 2);
    }
    const MindMapNode* target = targetId ? nodeById(*targetId) : nullptr;
    const double t = target && targetSide ? std::clamp(snap, 0.0, 1.0) : 0.0;
    QPointF end = p;
    if (t > 0) {
      const QPointF b = anchor(*target, *targetSide);
      const ConnectionCurve snapped = connectionCurve(a, *side, b, *targetSide, in_.zoom);
      c1 = draftLerp(c1, snapped.c1, t);
      c2 = draftLerp(c2, snapped.c2, t);
      end = draftLerp(p, b, t);
    }
    return DraftCurve{a, c1, c2, end, t};
  }

  // Every draft: the user's own and other members'.
  template <class Visit>
  void forEachDraft(Visit visit) const {
    visit(in_.lineColor, draftCurve(in_.draftSource, in_.draftSourceSide, in_.draftPoint, in_.draftTarget,
                                    in_.draftTargetSide, in_.connectionSnap));
    if (!in_.peerDrafts) return;
    for (const PeerLinkDraft& peer : *in_.peerDrafts) {
      const LinkDraft& d = peer.draft;
      const QPointF point = QPointF(d.x, d.y) * in_.zoom + in_.viewOffset;
      const std::optional<ConnectionSide> targetSide = d.targetSide ? sideFromName(*d.targetSide) : std::nullopt;
      visit(peer.color, draftCurve(d.fromId, sideFromName(d.side), point, d.targetId, targetSide,
                                   d.targetId ? 1.0 : 0.0));
    }
  }

  void drawDraft(const QColor& color, const DraftCurve& curve) {
    const double t = curve.t;
    QPainterPath path(curve.start);
    path.cubicTo(curve.c1, curve.c2, curve.end);
    const double width = k_ * 2;
    if (t < 1) painter_->strokePath(dashedCopy(path), roundPen(withOpacity(color, 1 - t), width));
    if (t > 0) painter_->strokePath(path, roundPen(withOpacity(color, t), width));
    const double dot = 6 * (1 - t);
    if (dot > 0) {
      painter_->setPen(Qt::NoPen);
      painter_->setBrush(withOpacity(color, 1 - t));
      painter_->drawEllipse(curve.end, dot, dot);
      painter_->setBrush(Qt::NoBrush);
    }
  }

  // Far out, where no curve has a head, the curves of one pen are stroked as one path: a whole map
  // in view holds thousands, and a stroke each costs more than their pixels. Curves of other
  // pens lie over them in the order their pens first came, which no one sees at that size.
  void gather(const QPainterPath& path, const QPen& pen) {
    for (auto& [gatheredPen, gathered] : gathered_) {
      if (gatheredPen == pen) {
        gathered.addPath(path);
        return;
      }
    }
    gathered_.emplace_back(pen, path);
  }
  void strokeGathered() {
    for (const auto& [pen, path] : gathered_) painter_->strokePath(path, pen);
    gathered_.clear();
  }

  const ConnectionsPainter& in_;
  QPainter* painter_;
  double k_;
  std::shared_ptr<const ConnectionIndex> index_;
  std::unordered_map<std::size_t, MindMapNode> live_;
  std::optional<QRectF> exposed_;
  std::vector<std::pair<QPen, QPainterPath>> gathered_;
};

}  // namespace

void ConnectionsPainter::paint(QPainter& painter, const QSizeF& size) const { paint(painter, size, std::nullopt); }

void ConnectionsPainter::paint(QPainter& painter, const QSizeF&, const std::optional<QRectF>& exposed) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  ConnectionsPainting(*this, &painter).run(exposed);
  painter.restore();
}

QRectF ConnectionsPainter::reachOfNodes(const std::vector<std::string>& ids) const {
  return ConnectionsPainting(*this, nullptr).reachOfNodes(ids);
}

QRectF ConnectionsPainter::settledReachOfNodes(const std::vector<std::string>& ids) const {
  ConnectionsPainter settled = *this;
  settled.liveNodeRects = nullptr;
  return settled.reachOfNodes(ids);
}

std::optional<std::vector<std::string>> ConnectionsPainter::fewChangedNodes(const ConnectionsPainter& old) const {
  // More than this and their curves' boxes cover most of the view: one repaint of it all costs less.
  constexpr std::size_t kFewNodes = 16;
  std::vector<std::string> ids;
  if (nodes == old.nodes) return ids;
  if (!nodes || !old.nodes || nodes->size() != old.nodes->size()) return std::nullopt;
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    const MindMapNode& now = (*nodes)[i];
    const MindMapNode& before = (*old.nodes)[i];
    // Nodes that were not stored again share their fields with the old list's.
    if (&now.fields() == &before.fields()) continue;
    if (now.id() != before.id()) return std::nullopt;
    if (now.fields() == before.fields()) continue;
    if (ids.size() == kFewNodes) return std::nullopt;
    ids.push_back(now.id());
  }
  return ids;
}

std::optional<QRectF> ConnectionsPainter::changedArea(const ConnectionsPainter& old) const {
  if (!sameViewOfOtherNodes(old)) return std::nullopt;
  const std::optional<std::vector<std::string>> changed = fewChangedNodes(old);
  if (!changed) return std::nullopt;
  // In canvas units, which are the scene's: the old reach with the old view, the new with the new.
  const auto toCanvas = [](const ConnectionsPainter& painter, const QRectF& reach) {
    if (reach.isEmpty() || painter.zoom <= 0) return QRectF();
    return QRectF((reach.topLeft() - painter.viewOffset) / painter.zoom, reach.size() / painter.zoom);
  };
  QRectF area;
  // A curve that is hovered or selected, or no longer, changes its own pixels only.
  const ConnectionsPainting now(*this, nullptr);
  const ConnectionsPainting before(old, nullptr);
  for (const auto& [route, oldRoute] : {std::pair(selectedConnection, old.selectedConnection),
                                        std::pair(hoveredConnection, old.hoveredConnection)}) {
    if (route == oldRoute) continue;
    if (route) area |= toCanvas(*this, now.reachOfRoute(*route));
    if (oldRoute) area |= toCanvas(old, before.reachOfRoute(*oldRoute));
  }
  if (part != Part::settled) area |= toCanvas(*this, now.reachOfDrafts()) | toCanvas(old, before.reachOfDrafts());
  // A changed node's curves, where the old index had them (a connection an undo took away) and
  // where the new one has them, each with and without the boxes a gesture moves.
  if (!changed->empty()) {
    area |= toCanvas(*this, now.reachOfNodes(*changed)) | toCanvas(old, before.reachOfNodes(*changed)) |
            toCanvas(*this, settledReachOfNodes(*changed)) | toCanvas(old, old.settledReachOfNodes(*changed));
  }
  return area;
}

bool ConnectionsPainter::sameViewOfOtherNodes(const ConnectionsPainter& old) const {
  return movesWithScroll(viewOffset, old.viewOffset) && zoom == old.zoom && part == old.part &&
         accentColor == old.accentColor && lineColor == old.lineColor;
}

bool ConnectionsPainter::sameView(const ConnectionsPainter& old) const {
  return nodes == old.nodes && sameViewOfOtherNodes(old);
}

bool ConnectionsPainter::sameLinks(const ConnectionsPainter& old) const {
  return sameView(old) && selectedConnection == old.selectedConnection && hoveredConnection == old.hoveredConnection;
}

bool ConnectionsPainter::connectionsNeedRepaint(const ConnectionsPainter& old) const {
  if (!sameLinks(old)) return true;
  // The settled layer paints no draft.
  if (part == Part::settled) return false;
  return peerDrafts != old.peerDrafts || draftSource != old.draftSource || draftSourceSide != old.draftSourceSide ||
         draftPoint != old.draftPoint || draftTarget != old.draftTarget || draftTargetSide != old.draftTargetSide ||
         connectionSnap != old.connectionSnap;
}

}  // namespace velmora
