#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace velmora {

// The dotted background: one dot on every canvas point whose coordinates are multiples of 20,
// none at all once the dots would be closer than 8 px.
struct GridPainter {
  QPointF viewOffset{};
  double zoom = 1;
  QColor dotColor{};

  void paint(QPainter& painter, const QSizeF& size) const;
  // Only the dots that reach `exposed` (view pixels): a strip that scrolled into view.
  void paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const;
  bool gridNeedsRepaint(const GridPainter& old) const;
  // The first dot's view coordinate along one axis: the non-negative remainder of the offset.
  static double firstDotAt(double offset, double spacing);
};

}  // namespace velmora
