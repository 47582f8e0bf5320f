#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace velmora {

// The pointer arrow of another member: a dark outline under a fill in the member's colour, so
// it reads on light and dark canvases alike.
class PeerArrowPainter {
 public:
  // The arrow's drawn size; its tip is the top-left corner.
  static constexpr qreal kWidth = 16;
  static constexpr qreal kHeight = 23;

  explicit PeerArrowPainter(QColor color) : color_(color) {}

  // The arrow's outline drawn on a 13 × 19 grid, stretched to `size`.
  static QPainterPath arrowPath(QSizeF size);

  const QColor& color() const { return color_; }
  void paint(QPainter& painter, QSizeF size) const;

 private:
  QColor color_;
};

}  // namespace velmora
