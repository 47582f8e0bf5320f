#include "app/canvas/painters/minimap_painter.h"

#include <algorithm>

#include <QPainter>
#include <QTransform>

#include "app/theme/color_rules.h"

namespace velmora {

namespace {

// Where a canvas point lands in the map: the world bounds scaled to fit and centred.
QTransform canvasToMap(const QRectF& worldBounds, const QPointF& origin) {
  const double g = std::min(MinimapPainter::kWidth / worldBounds.width(), MinimapPainter::kHeight / worldBounds.height());
  const QPointF margins((MinimapPainter::kWidth - worldBounds.width() * g) / 2,
                        (MinimapPainter::kHeight - worldBounds.height() * g) / 2);
  const QPointF shift = origin + margins - worldBounds.topLeft() * g;
  return QTransform(g, 0, 0, g, shift.x(), shift.y());
}

}  // namespace

void MinimapPainter::paint(QPainter& painter, const QPointF& origin) const {
  paintNodes(painter, origin);
  paintVisible(painter, origin);
}

namespace {

QRectF mapBoxOf(const MindMapNode& node, const QTransform& toMap) {
  return QRectF(toMap.map(QPointF(node.x(), node.y())), toMap.map(QPointF(node.x() + node.width(), node.y() + node.height())))
      .normalized();
}

}  // namespace

void MinimapPainter::paintNodes(QPainter& painter, const QPointF& origin) const {
  paintNodes(painter, origin, QRectF());
}

void MinimapPainter::paintNodes(QPainter& painter, const QPointF& origin, const QRectF& area) const {
  if (worldBounds.width() <= 0 || worldBounds.height() <= 0 || !nodes) return;
  const QTransform toMap = canvasToMap(worldBounds, origin);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // A box with a side shorter than its two rounded corners is a dot of a pixel or two, which a
  // plain fill shows alike at a fraction of the cost: a large map holds thousands of them, and
  // each zoom step that moves the map's bounds paints them all again.
  constexpr double kRadius = 2;
  for (const MindMapNode& node : *nodes) {
    const QRectF box = mapBoxOf(node, toMap);
    if (!area.isNull() && !area.intersects(box.adjusted(-1, -1, 1, 1))) continue;
    QColor fill = colorForIndex(node.colorIndex());
    fill.setAlpha(179);
    if (std::min(box.width(), box.height()) < 2 * kRadius) {
      painter.fillRect(box, fill);
      continue;
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);
  }
  painter.restore();
}

QRectF MinimapPainter::mapReachOf(const MindMapNode& node, const QPointF& origin) const {
  if (worldBounds.width() <= 0 || worldBounds.height() <= 0) return {};
  return mapBoxOf(node, canvasToMap(worldBounds, origin)).adjusted(-1, -1, 1, 1);
}

void MinimapPainter::paintVisible(QPainter& painter, const QPointF& origin) const {
  if (worldBounds.width() <= 0 || worldBounds.height() <= 0) return;
  const QTransform toMap = canvasToMap(worldBounds, origin);
  const QPointF viewTopLeft = -viewOffset / zoom;
  const QRectF visible(toMap.map(viewTopLeft),
                       toMap.map(viewTopLeft + QPointF(viewportSize.width(), viewportSize.height()) / zoom));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor shade = accentColor;
  shade.setAlphaF(0.15f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawRect(visible);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(accentColor, 1.5));
  painter.drawRect(visible);
  painter.restore();
}

}  // namespace velmora
