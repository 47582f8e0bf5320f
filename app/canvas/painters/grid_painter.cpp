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

void GridPainter::paint(QPainter& painter, const QSizeF& size) const {
  const double spacing = 20 * zoom;
  if (spacing < 8) return;
  const double radius = std::clamp(0.9 * zoom, 0.6, 1.2);
  const double x0 = firstDotAt(viewOffset.x(), spacing);
  const double y0 = firstDotAt(viewOffset.y(), spacing);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dotColor);
  for (double x = x0; x < size.width(); x += spacing) {
    for (double y = y0; y < size.height(); y += spacing) painter.drawEllipse(QPointF(x, y), radius, radius);
  }
  painter.restore();
}

bool GridPainter::gridNeedsRepaint(const GridPainter& old) const {
  return viewOffset != old.viewOffset || zoom != old.zoom || dotColor != old.dotColor;
}

}  // namespace velmora
