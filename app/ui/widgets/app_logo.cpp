/*
 * Paints the mark with plain vector calls, so it stays sharp at any size. AppLogo calls
 * paintAppLogo with its actual size and the palette's text colour; size_ only feeds the size hint.
 */
#include "app/ui/widgets/app_logo.h"

#include "app/ui/theme/application_theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora {

void paintAppLogo(QPainter& painter, const QSizeF& area, const QColor& color) {
  // Lengths are fractions of the shorter side on the mark's design grid of 213 units.
  const qreal s = std::min(area.width(), area.height());
  // Converts grid units to painter lengths. From the centre, 83.5 to a node, 19.25 to its edge and
  // 3.75 for half its stroke add up to 106.5, half of 213, so the mark exactly fills the shorter
  // side.
  const auto unit = [s](qreal units) { return s * units / 213.0; };
  const QPointF c(area.width() / 2, area.height() / 2);
  const qreal e = unit(19.25);  // half the side of a node
  const qreal g = unit(83.5);   // distance of a node's centre from c
  const QPointF top = c + QPointF(0, -g);
  const QPointF left = c + QPointF(-g, 0);
  const QPointF right = c + QPointF(g, 0);
  const QPointF bottom = c + QPointF(0, g);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The 1.2 minimum takes over below a side of about 49 px.
  painter.setPen(QPen(color, std::max(unit(5.25), 1.2), Qt::SolidLine, Qt::RoundCap));
  // Each line joins the facing corners of two neighbouring nodes, here top's lower left and left's
  // upper right.
  painter.drawLine(top + QPointF(-e, e), left + QPointF(e, -e));
  painter.drawLine(top + QPointF(e, e), right + QPointF(-e, -e));
  painter.drawLine(left + QPointF(e, e), bottom + QPointF(-e, -e));
  painter.drawLine(right + QPointF(-e, e), bottom + QPointF(e, -e));

  const qreal nodeStroke = std::max(unit(7.5), 1.6);
  const qreal radius = unit(6.5);
  const struct {
    QPointF centre;
    QColor color;
  } nodes[] = {{top, color}, {left, color}, {bottom, color}, {right, QColor(0x87, 0x5A, 0xFF)}};
  for (const auto& node : nodes) {
    painter.setPen(QPen(node.color, nodeStroke));
    painter.drawRoundedRect(QRectF(node.centre - QPointF(e, e), QSizeF(2 * e, 2 * e)), radius, radius);
  }
  painter.restore();
}

AppLogo::AppLogo(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
  // Clicks go through to the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize AppLogo::sizeHint() const {
  // Rounded up so a fractional size is not clipped: 20.5 asks for 21.
  const int side = static_cast<int>(std::ceil(size_));
  return {side, side};
}

void AppLogo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintAppLogo(painter, size(), paletteOf(this).preset.text);
}

}  // namespace velmora
