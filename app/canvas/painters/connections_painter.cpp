#include "app/canvas/painters/connections_painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
