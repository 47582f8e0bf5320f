#include "app/canvas/painters/grid_painter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace velmora {

double GridPainter::firstDotAt(double offset, double spacing) {
  // fmod keeps the sign of the offset; a panned-left canvas still starts its dots inside the view.
  const double remainder = std::fmod(offset, spacing);
  return remainder < 0 ? remainder + spacing : remainder;
}

void GridPainter::paint(QPainter& painter, const QSizeF& size) const { paint(painter, size, QRectF(QPointF(), size)); }

void GridPainter::paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const {
  const double spacing = 20 * zoom;
  if (spacing < 8) return;
  const double radius = std::clamp(0.9 * zoom, 0.6, 1.2);
  const double x0 = firstDotAt(viewOffset.x(), spacing);
  const double y0 = firstDotAt(viewOffset.y(), spacing);
  // The dots keep the places they have in the whole view; only those that reach the area paint.
  const double reach = radius + 1;
  const auto skipTo = [&](double first, double from) {
    return from <= first ? first : first + std::ceil((from - first) / spacing) * spacing;
  };
  const double left = skipTo(x0, exposed.left() - reach);
  const double top = skipTo(y0, exposed.top() - reach);
  const double right = std::min(size.width(), exposed.right() + reach);
  const double bottom = std::min(size.height(), exposed.bottom() + reach);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dotColor);
  for (double x = left; x < right; x += spacing) {
    for (double y = top; y < bottom; y += spacing) painter.drawEllipse(QPointF(x, y), radius, radius);
  }
  painter.restore();
}

bool GridPainter::gridNeedsRepaint(const GridPainter& old) const {
  return viewOffset != old.viewOffset || zoom != old.zoom || dotColor != old.dotColor;
}

}  // namespace velmora
