/*
 * Builds the arrow as a closed seven-point path and paints it in three layers, with its tip at the
 * painter's origin.
 */
#include "app/ui/presence/views/peer_arrow_painter.h"

#include <QPainter>

#include <array>

namespace velmora {
namespace {

constexpr qreal kPeerArrowGridWidth = 13;
constexpr qreal kPeerArrowGridHeight = 19;
const QColor kPeerArrowOutline(0x0A, 0x0A, 0x0A);

}  // namespace

QPainterPath PeerArrowPainter::arrowPath(QSizeF size) {
  static constexpr std::array<QPointF, 7> kGrid = {
      QPointF(0, 0), QPointF(0, 16), QPointF(4.5, 12), QPointF(7.5, 19), QPointF(10, 18), QPointF(7, 11), QPointF(13, 11),
  };
  // The axes scale separately: at 16 by 23, the grid point (7.5, 19) lands at about (9.2, 23).
  const qreal sx = size.width() / kPeerArrowGridWidth;
  const qreal sy = size.height() / kPeerArrowGridHeight;
  QPainterPath path;
  path.moveTo(kGrid[0].x() * sx, kGrid[0].y() * sy);
  for (std::size_t i = 1; i < kGrid.size(); ++i) path.lineTo(kGrid[i].x() * sx, kGrid[i].y() * sy);
  path.closeSubpath();
  return path;
}

void PeerArrowPainter::paint(QPainter& painter, QSizeF size) const {
  const QPainterPath path = arrowPath(size);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A stroke is centred on the path, so this one reaches 1.5 outside it. The coloured stroke drawn
  // later covers the inner 0.5, leaving a dark rim 1 wide.
  painter.strokePath(path, QPen(kPeerArrowOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, color_);
  painter.strokePath(path, QPen(color_, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter.restore();
}

}  // namespace velmora
