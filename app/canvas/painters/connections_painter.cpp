#include "app/canvas/painters/connections_painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QPainter>
#include <QLineF>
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

// The half width of the widest pen, a pixel of antialiasing and one for the straight pieces a
// stroked curve is made of.
double lineMargin(double k) { return k * 4 + 3; }

constexpr std::size_t kMostPiecedNodes = 8;

struct Cubic {
  QPointF p0, p1, p2, p3;
};

// The part of the curve between t0 and t1 as a curve of its own (two de Casteljau splits).
Cubic cubicPart(const Cubic& c, double t0, double t1) {
  const auto lerp = [](const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; };
  const auto splitLeft = [&](const Cubic& k, double t) {
    const QPointF q0 = lerp(k.p0, k.p1, t), q1 = lerp(k.p1, k.p2, t), q2 = lerp(k.p2, k.p3, t);
    const QPointF r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t);
    return Cubic{k.p0, q0, r0, lerp(r0, r1, t)};
  };
  const auto splitRight = [&](const Cubic& k, double t) {
    const QPointF q0 = lerp(k.p0, k.p1, t), q1 = lerp(k.p1, k.p2, t), q2 = lerp(k.p2, k.p3, t);
    const QPointF r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t);
    return Cubic{lerp(r0, r1, t), r1, q2, k.p3};
  };
  const Cubic left = splitLeft(c, t1);
  return t1 > 0 ? splitRight(left, t0 / t1) : left;
}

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
    for (const ConnectionIndex::Link& link : index_->links) drawLink(link);
    drawDraft(in_.lineColor, in_.draftSource, in_.draftSourceSide, in_.draftPoint, in_.draftTarget,
              in_.draftTargetSide, in_.connectionSnap);
    if (!in_.peerDrafts) return;
    for (const PeerLinkDraft& peer : *in_.peerDrafts) {
      const LinkDraft& d = peer.draft;
      const QPointF point = QPointF(d.x, d.y) * in_.zoom + in_.viewOffset;
      const std::optional<ConnectionSide> targetSide = d.targetSide ? sideFromName(*d.targetSide) : std::nullopt;
      drawDraft(peer.color, d.fromId, sideFromName(d.side), point, d.targetId, targetSide, d.targetId ? 1.0 : 0.0);
    }
  }

  // Boxes along the curves of the nodes, each a short part of one curve: together they hold
  // every pixel those curves paint, without the empty middle of one box around a long curve.
  void addPiecesOfNodes(const std::vector<std::string>& ids, std::vector<QRectF>& pieces) const {
    if (!in_.nodes) return;
    std::vector<bool> added(index_->links.size(), false);
    for (const std::string& id : ids) {
      const std::optional<std::size_t> at = index_->find(id);
      if (!at) continue;
      for (const std::size_t link : index_->linksOfNode[*at]) {
        if (added[link]) continue;
        added[link] = true;
        addPiecesOfLink(index_->links[link], pieces);
      }
    }
  }

  void addPiecesOfRoute(const ConnectionRoute& route, std::vector<QRectF>& pieces) const {
    if (!in_.nodes) return;
    const std::optional<std::size_t> at = index_->find(route.sourceId);
    if (!at) return;
    for (const std::size_t i : index_->linksOfNode[*at]) {
      const ConnectionIndex::Link& link = index_->links[i];
      if (link.sided && link.source == *at && link.fromSide == route.fromSide && link.toSide == route.toSide &&
          nodeAt(link.target).id() == route.targetId) {
        addPiecesOfLink(link, pieces);
      }
    }
  }

  // The drafts of this painter: the curve, its dot and (snapped) its end.
  void addPiecesOfDrafts(std::vector<QRectF>& pieces) const {
    if (!in_.nodes) return;
    addPiecesOfDraft(in_.draftSource, in_.draftSourceSide, in_.draftPoint, in_.draftTarget, in_.draftTargetSide,
                     in_.connectionSnap, pieces);
  }

  QRectF reachOfNodes(const std::vector<std::string>& ids) const {
    QRectF reach;
    if (!in_.nodes) return reach;
    for (const std::string& id : ids) {
      const std::optional<std::size_t> at = index_->find(id);
      if (!at) continue;
      for (const std::size_t link : index_->linksOfNode[*at]) reach |= boundsOfLink(index_->links[link]);
    }
    return reach;
  }

 private:
  void addPieces(const Cubic& curve, double margin, std::vector<QRectF>& pieces) const {
    const double hull = QLineF(curve.p0, curve.p1).length() + QLineF(curve.p1, curve.p2).length() +
                        QLineF(curve.p2, curve.p3).length();
    const int count = std::clamp(static_cast<int>(std::ceil(hull / 48)), 1, 64);
    for (int i = 0; i < count; ++i) {
      const Cubic part = cubicPart(curve, static_cast<double>(i) / count, static_cast<double>(i + 1) / count);
      pieces.push_back(boundsOf({part.p0, part.p1, part.p2, part.p3}, margin));
    }
  }

  void addPiecesOfLink(const ConnectionIndex::Link& link, std::vector<QRectF>& pieces) const {
    const MindMapNode& source = nodeAt(link.source);
    const MindMapNode& target = nodeAt(link.target);
    Cubic curve;
    if (link.sided) {
      const ConnectionCurve c = connectionCurve(anchor(source, link.fromSide), link.fromSide,
                                                anchor(target, link.toSide), link.toSide, in_.zoom);
      curve = {c.start, c.c1, c.c2, c.end};
    } else {
      const QPointF a = legacyBoxCentre(source, in_.zoom, in_.viewOffset);
      const QPointF b = legacyBoxCentre(target, in_.zoom, in_.viewOffset);
      const double m = (a.x() + b.x()) / 2;
      curve = {a, QPointF(m, a.y()), QPointF(m, b.y()), b};
    }
    addPieces(curve, lineMargin(k_), pieces);
    // The arrow head at the end.
    pieces.push_back(boundsOf({curve.p3}, strokeMargin(k_)));
  }

  void addPiecesOfDraft(const std::optional<std::string>& sourceId, const std::optional<ConnectionSide>& side,
                        const std::optional<QPointF>& point, const std::optional<std::string>& targetId,
                        const std::optional<ConnectionSide>& targetSide, double snap,
                        std::vector<QRectF>& pieces) const {
    if (!sourceId || !side || !point) return;
    const MindMapNode* source = nodeById(*sourceId);
    if (!source) return;
    const QPointF a = anchor(*source, *side);
    const QPointF p = *point;
    // Every curve the draft can take lies in the hull of its start, the point, the snapped end
    // and their handles.
    std::vector<QPointF> points{a, p, QPointF((a.x() + p.x()) / 2, a.y()), QPointF((a.x() + p.x()) / 2, p.y()),
                                QPointF(a.x(), (a.y() + p.y()) / 2), QPointF(p.x(), (a.y() + p.y()) / 2)};
    const MindMapNode* target = targetId ? nodeById(*targetId) : nullptr;
    if (target && targetSide && snap > 0) {
      const QPointF b = anchor(*target, *targetSide);
      const ConnectionCurve snapped = connectionCurve(a, *side, b, *targetSide, in_.zoom);
      points.insert(points.end(), {b, snapped.c1, snapped.c2});
    }
    QRectF box(points.front(), points.front());
    for (const QPointF& q : points) box |= QRectF(q, q);
    // The dot at the end reaches 6 px.
    const double margin = std::max(lineMargin(k_), 8.0);
    pieces.push_back(box.adjusted(-margin, -margin, margin, margin));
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

  void drawLink(const ConnectionIndex::Link& link) {
    // A cubic curve stays inside the hull of its four points, so its box tells whether it can
    // reach the exposed area.
    if (exposed_ && !exposed_->intersects(boundsOfLink(link))) return;
    const MindMapNode& source = nodeAt(link.source);
    const MindMapNode& target = nodeAt(link.target);
    if (!link.sided) {
      drawLegacy(source, target);
      return;
    }
    const ConnectionRoute route{source.id(), link.fromSide, target.id(), link.toSide};
    const bool selected = in_.selectedConnection == route;
    const bool hovered = !selected && in_.hoveredConnection == route;
    drawSided(source, link.fromSide, target, link.toSide, link.colorIndex, hovered, selected);
  }

  QPointF anchor(const MindMapNode& node, ConnectionSide side) const {
    return connectionAnchor(node, side, in_.zoom, in_.viewOffset);
  }

  void drawSided(const MindMapNode& source, ConnectionSide fromSide, const MindMapNode& target, ConnectionSide toSide,
                 std::int64_t colorIndex, bool hovered, bool selected) {
    const QColor color = selected ? in_.accentColor : colorIndex < 0 ? in_.lineColor : colorForIndex(colorIndex);
    const ConnectionCurve curve = connectionCurve(anchor(source, fromSide), fromSide, anchor(target, toSide), toSide,
                                                  in_.zoom);
    QPainterPath path(curve.start);
    path.cubicTo(curve.c1, curve.c2, curve.end);
    if (selected || hovered) {
      painter_->strokePath(path, roundPen(withOpacity(color, selected ? 0.3 : 0.18), k_ * (selected ? 8 : 6)));
    }
    const QPen pen = roundPen(selected || hovered ? color : withOpacity(color, 0.8),
                                   k_ * (selected ? 4 : hovered ? 3 : 2));
    painter_->strokePath(path, pen);
    painter_->setPen(pen);
    drawArrowHead(*painter_, curve.c2, curve.end, k_);
  }

  void drawLegacy(const MindMapNode& source, const MindMapNode& target) {
    const QPen pen = roundPen(withOpacity(colorForIndex(source.colorIndex()), 0.6), k_ * 2);
    const QPointF a = legacyBoxCentre(source, in_.zoom, in_.viewOffset);
    const QPointF b = legacyBoxCentre(target, in_.zoom, in_.viewOffset);
    const double m = (a.x() + b.x()) / 2;
    QPainterPath path(a);
    path.cubicTo(QPointF(m, a.y()), QPointF(m, b.y()), b);
    painter_->strokePath(path, pen);
    painter_->setPen(pen);
    // From the second handle, so the head lies along x; atan2(0, 0) = 0 points it to +x when both
    // centres share x.
    drawArrowHead(*painter_, QPointF(m, b.y()), b, k_);
  }

  void drawDraft(const QColor& color, const std::optional<std::string>& sourceId,
                 const std::optional<ConnectionSide>& side, const std::optional<QPointF>& point,
                 const std::optional<std::string>& targetId, const std::optional<ConnectionSide>& targetSide,
                 double snap) {
    if (!sourceId || !side || !point) return;
    const MindMapNode* source = nodeById(*sourceId);
    if (!source) return;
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
    QPainterPath path(a);
    path.cubicTo(c1, c2, end);
    const double width = k_ * 2;
    if (t < 1) painter_->strokePath(dashedCopy(path), roundPen(withOpacity(color, 1 - t), width));
    if (t > 0) painter_->strokePath(path, roundPen(withOpacity(color, t), width));
    const double dot = 6 * (1 - t);
    if (dot > 0) {
      painter_->setPen(Qt::NoPen);
      painter_->setBrush(withOpacity(color, 1 - t));
      painter_->drawEllipse(end, dot, dot);
      painter_->setBrush(Qt::NoBrush);
    }
  }

  const ConnectionsPainter& in_;
  QPainter* painter_;
  double k_;
  std::shared_ptr<const ConnectionIndex> index_;
  std::unordered_map<std::size_t, MindMapNode> live_;
  std::optional<QRectF> exposed_;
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

std::optional<std::vector<QRectF>> ConnectionsPainter::changedPieces(const ConnectionsPainter& old) const {
  if (!connectionsNeedRepaint(old)) return std::vector<QRectF>{};
  // Anything but the nodes, the drafts and the hovered or selected connection repaints it all;
  // so does a scroll that comes with a change, as the old boxes lie where the view was.
  if (viewOffset != old.viewOffset || zoom != old.zoom || peerDrafts != old.peerDrafts ||
      accentColor != old.accentColor || lineColor != old.lineColor || !nodes != !old.nodes ||
      liveNodeRects != old.liveNodeRects) {
    return std::nullopt;
  }
  std::vector<std::string> changedNodes;
  if (nodes != old.nodes && nodes) {
    if (nodes->size() != old.nodes->size()) return std::nullopt;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
      const MindMapNode& now = (*nodes)[i];
      const MindMapNode& was = (*old.nodes)[i];
      if (now.id() != was.id()) return std::nullopt;
      const MindMapNode::Fields& f = now.fields();
      const MindMapNode::Fields& g = was.fields();
      if (f.x != g.x || f.y != g.y || f.width != g.width || f.height != g.height || f.rotation != g.rotation ||
          f.colorIndex != g.colorIndex || f.connections != g.connections || f.connectedTo != g.connectedTo) {
        changedNodes.push_back(now.id());
        // More than a few changed nodes: their boxes cover most of the view, one repaint of
        // everything costs less.
        if (changedNodes.size() > kMostPiecedNodes) return std::nullopt;
      }
    }
  }
  std::vector<QRectF> pieces;
  const ConnectionsPainting before(old, nullptr);
  const ConnectionsPainting after(*this, nullptr);
  before.addPiecesOfNodes(changedNodes, pieces);
  after.addPiecesOfNodes(changedNodes, pieces);
  const bool draftChanged = draftSource != old.draftSource || draftSourceSide != old.draftSourceSide ||
                            draftPoint != old.draftPoint || draftTarget != old.draftTarget ||
                            draftTargetSide != old.draftTargetSide || connectionSnap != old.connectionSnap ||
                            !changedNodes.empty();
  if (draftChanged) {
    before.addPiecesOfDrafts(pieces);
    after.addPiecesOfDrafts(pieces);
  }
  for (const auto& [mine, theirs] : {std::pair{&selectedConnection, &old.selectedConnection},
                                     std::pair{&hoveredConnection, &old.hoveredConnection}}) {
    if (*mine == *theirs) continue;
    if (*mine) after.addPiecesOfRoute(**mine, pieces);
    if (*theirs) before.addPiecesOfRoute(**theirs, pieces);
  }
  return pieces;
}

void ConnectionsPainter::addPiecesOfNodes(const std::vector<std::string>& ids, std::vector<QRectF>& pieces) const {
  ConnectionsPainting(*this, nullptr).addPiecesOfNodes(ids, pieces);
}

QRectF ConnectionsPainter::reachOfNodes(const std::vector<std::string>& ids) const {
  return ConnectionsPainting(*this, nullptr).reachOfNodes(ids);
}

bool ConnectionsPainter::connectionsNeedRepaint(const ConnectionsPainter& old) const {
  return nodes != old.nodes || !movesWithScroll(viewOffset, old.viewOffset) || zoom != old.zoom || peerDrafts != old.peerDrafts ||
         draftSource != old.draftSource || draftSourceSide != old.draftSourceSide || draftPoint != old.draftPoint ||
         selectedConnection != old.selectedConnection || hoveredConnection != old.hoveredConnection ||
         accentColor != old.accentColor || lineColor != old.lineColor || draftTarget != old.draftTarget ||
         draftTargetSide != old.draftTargetSide || connectionSnap != old.connectionSnap;
}

}  // namespace velmora
