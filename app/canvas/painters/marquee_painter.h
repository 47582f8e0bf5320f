#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace velmora {

// The selection rectangle being dragged, between two view points in either order.
struct MarqueePainter {
  QPointF start{};
  QPointF end{};
  QColor color{};

  void paint(QPainter& painter, const QSizeF& size) const;
  bool marqueeNeedsRepaint(const MarqueePainter& old) const;
};

}  // namespace velmora
