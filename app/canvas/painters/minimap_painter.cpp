#include "app/canvas/painters/minimap_painter.h"

#include <algorithm>

#include <QPainter>

#include "app/theme/color_rules.h"

namespace velmora {

void MinimapPainter::paint(QPainter& painter, const QPointF& origin) const {
  if (worldBounds.width() <= 0 || worldBounds.height() <= 0) return;
  const double g = std::min(kWidth / worldBounds.width(), kHeight / worldBounds.height());
  const QPointF margins((kWidth - worldBounds.width() * g) / 2, (kHeight - worldBounds.height() * g) / 2);
  auto toMap = [&](const QPointF& p) { return origin + (p - worldBounds.topLeft()) * g + margins; };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  if (nodes) {
    for (const MindMapNode& node : *nodes) {
      QColor fill = colorForIndex(node.colorIndex());
      fill.setAlpha(179);
      painter.setBrush(fill);
      const QRectF box = QRectF(toMap({node.x(), node.y()}), toMap({node.x() + node.width(), node.y() + node.height()}))
                             .normalized();
      painter.drawRoundedRect(box, 2, 2);
    }
  }
  const QPointF viewTopLeft = -viewOffset / zoom;
  const QRectF visible(toMap(viewTopLeft), toMap(viewTopLeft + QPointF(viewportSize.width(), viewportSize.height()) / zoom));
  QColor shade = accentColor;
  shade.setAlphaF(0.15f);
  painter.setBrush(shade);
  painter.drawRect(visible);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(accentColor, 1.5));
  painter.drawRect(visible);
  painter.restore();
}

bool MinimapPainter::minimapNeedsRepaint(const MinimapPainter& old) const {
  return nodes != old.nodes || worldBounds != old.worldBounds || viewOffset != old.viewOffset || zoom != old.zoom ||
         viewportSize.width() != old.viewportSize.width() || viewportSize.height() != old.viewportSize.height() ||
         accentColor != old.accentColor;
}

}  // namespace velmora
