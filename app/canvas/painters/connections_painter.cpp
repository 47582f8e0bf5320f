#include "app/canvas/painters/connections_painter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/canvas/painters/connection_geometry.h"
#include "app/canvas/painters/painter_strokes.h"
#include "app/theme/color_rules.h"

namespace velmora {

namespace {

QPointF draftLerp(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

QPointF legacyBoxCentre(const MindMapNode& node, double zoom, const QPointF& offset) {
  return QPointF((node.x() + node.width() / 2) * zoom + offset.x(), (node.y() + node.height() / 2) * zoom + offset.y());
}

class ConnectionsPainting {
 public:
  ConnectionsPainting(const ConnectionsPainter& inputs, QPainter& painter)
      : in_(inputs), painter_(painter), k_(connectionStrokeScale(inputs.zoom)) {}

  void run() {
    if (!in_.nodes) return;
    // A copy only while a gesture moves boxes live; otherwise the given list itself.
    std::vector<MindMapNode> liveCopy;
    const bool live = in_.liveNodeRects && !in_.liveNodeRects->empty();
    if (live) liveCopy = withLiveBoxes();
    const std::vector<MindMapNode>& working = live ? liveCopy : *in_.nodes;
    for (const MindMapNode& node : working) {
      for (const std::string& text : node.connections()) {
        const std::optional<ConnectionEntry> entry = readConnectionEntry(text);
        if (!entry) continue;
        const MindMapNode* target = findNodeById(working, entry->targetId);
        if (!target) continue;
        const ConnectionRoute route{node.id(), entry->fromSide, entry->targetId, entry->toSide};
        const bool selected = in_.selectedConnection == route;
        const bool hovered = !selected && in_.hoveredConnection == route;
        drawSided(node, entry->fromSide, *target, entry->toSide, entry->colorIndex, hovered, selected);
      }
      for (const std::string& id : node.connectedTo()) {
        if (const MindMapNode* target = findNodeById(working, id)) drawLegacy(node, *target);
      }
    }
    drawDraft(working, in_.lineColor, in_.draftSource, in_.draftSourceSide, in_.draftPoint, in_.draftTarget,
              in_.draftTargetSide, in_.connectionSnap);
    if (!in_.peerDrafts) return;
    for (const PeerLinkDraft& peer : *in_.peerDrafts) {
      const LinkDraft& d = peer.draft;
      const QPointF point = QPointF(d.x, d.y) * in_.zoom + in_.viewOffset;
      const std::optional<ConnectionSide> targetSide = d.targetSide ? sideFromName(*d.targetSide) : std::nullopt;
      drawDraft(working, peer.color, d.fromId, sideFromName(d.side), point, d.targetId, targetSide,
                d.targetId ? 1.0 : 0.0);
    }
  }

 private:
  // The nodes with the live boxes of a running gesture in place of their stored ones.
  std::vector<MindMapNode> withLiveBoxes() const {
    std::vector<MindMapNode> working = *in_.nodes;
    for (MindMapNode& node : working) {
      const auto live = in_.liveNodeRects->find(node.id());
      if (live == in_.liveNodeRects->end()) continue;
      const NodeBox& box = live->second;
      node = node.copyWith({.x = box.x, .y = box.y, .width = box.width, .height = box.height});
    }
    return working;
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
      painter_.strokePath(path, roundPen(withOpacity(color, selected ? 0.3 : 0.18), k_ * (selected ? 8 : 6)));
    }
    const QPen pen = roundPen(selected || hovered ? color : withOpacity(color, 0.8),
                                   k_ * (selected ? 4 : hovered ? 3 : 2));
    painter_.strokePath(path, pen);
    painter_.setPen(pen);
    drawArrowHead(painter_, curve.c2, curve.end, k_);
  }

  void drawLegacy(const MindMapNode& source, const MindMapNode& target) {
    const QPen pen = roundPen(withOpacity(colorForIndex(source.colorIndex()), 0.6), k_ * 2);
    const QPointF a = legacyBoxCentre(source, in_.zoom, in_.viewOffset);
    const QPointF b = legacyBoxCentre(target, in_.zoom, in_.viewOffset);
    const double m = (a.x() + b.x()) / 2;
    QPainterPath path(a);
    path.cubicTo(QPointF(m, a.y()), QPointF(m, b.y()), b);
    painter_.strokePath(path, pen);
    painter_.setPen(pen);
    // From the second handle, so the head lies along x; atan2(0, 0) = 0 points it to +x when both
    // centres share x.
    drawArrowHead(painter_, QPointF(m, b.y()), b, k_);
  }

  void drawDraft(const std::vector<MindMapNode>& working, const QColor& color, const std::optional<std::string>& sourceId,
                 const std::optional<ConnectionSide>& side, const std::optional<QPointF>& point,
                 const std::optional<std::string>& targetId, const std::optional<ConnectionSide>& targetSide,
                 double snap) {
    if (!sourceId || !side || !point) return;
    const MindMapNode* source = findNodeById(working, *sourceId);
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
    const MindMapNode* target = targetId ? findNodeById(working, *targetId) : nullptr;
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
    if (t < 1) painter_.strokePath(dashedCopy(path), roundPen(withOpacity(color, 1 - t), width));
    if (t > 0) painter_.strokePath(path, roundPen(withOpacity(color, t), width));
    const double dot = 6 * (1 - t);
    if (dot > 0) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(withOpacity(color, 1 - t));
      painter_.drawEllipse(end, dot, dot);
      painter_.setBrush(Qt::NoBrush);
    }
  }

  const ConnectionsPainter& in_;
  QPainter& painter_;
  double k_;
};

}  // namespace

void ConnectionsPainter::paint(QPainter& painter, const QSizeF&) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  ConnectionsPainting(*this, painter).run();
  painter.restore();
}

bool ConnectionsPainter::connectionsNeedRepaint(const ConnectionsPainter& old) const {
  return nodes != old.nodes || viewOffset != old.viewOffset || zoom != old.zoom || peerDrafts != old.peerDrafts ||
         draftSource != old.draftSource || draftSourceSide != old.draftSourceSide || draftPoint != old.draftPoint ||
         selectedConnection != old.selectedConnection || hoveredConnection != old.hoveredConnection ||
         accentColor != old.accentColor || lineColor != old.lineColor || draftTarget != old.draftTarget ||
         draftTargetSide != old.draftTargetSide || connectionSnap != old.connectionSnap;
}

}  // namespace velmora
