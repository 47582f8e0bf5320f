/*
 * Draws a translucent rectangle with a faint solid outline and a stronger dashed one over it, and
 * compares two such painters by corners and colour.
 */
#include "app/canvas/painters/marquee_painter.h"

#include <QPainter>
#include <QRectF>

#include "app/canvas/painters/painter_strokes.h"

namespace velmora {

void MarqueePainter::paint(QPainter& painter, const QSizeF&) const {
  // Dragging up or left puts `end` before `start`; normalizing swaps the sides so that width and
  // height are not negative.
  const QRectF r = QRectF(start, end).normalized();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(r, withOpacity(color, 0.1));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(withOpacity(color, 0.5), 1));
  painter.drawRect(r);
  painter.setPen(QPen(color, 2));
  drawDashedEdge(painter, r.topLeft(), r.topRight());
  drawDashedEdge(painter, r.topRight(), r.bottomRight());
  drawDashedEdge(painter, r.bottomRight(), r.bottomLeft());
  drawDashedEdge(painter, r.bottomLeft(), r.topLeft());
  painter.restore();
}

bool MarqueePainter::marqueeNeedsRepaint(const MarqueePainter& old) const {
  return start != old.start || end != old.end || color != old.color;
}

}  // namespace velmora
