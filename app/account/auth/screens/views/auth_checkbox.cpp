/*
 * Paints the tick box from one animated number between 0 and 1. setChecked flips the flag and
 * sends tick_ towards its new end, the callback given to tick_ requests a repaint, and paintEvent
 * derives the fill, the border and the mark's opacity from the value at that moment.
 */
#include "app/account/auth/screens/views/auth_checkbox.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme/application_theme.h"

namespace velmora {

AuthCheckbox::AuthCheckbox(bool checked, QWidget* parent)
    : QWidget(parent), checked_(checked), tick_(this, kTransitionMs, easeOutCurve(), checked ? 1.0 : 0.0, [this] { update(); }) {
  setFixedSize(15, 15);
}

void AuthCheckbox::setChecked(bool checked) {
  // A repeated value ends here, so an owner may pass the current one at each refresh.
  if (checked == checked_) return;
  checked_ = checked;
  tick_.animateTo(checked ? 1.0 : 0.0);
}

void AuthCheckbox::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const qreal t = tick_.value();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The inset is half the 1.5 pen width, so the stroke stays inside the widget: 15 pixels become
  // 13.5.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  QColor fill = resolveAccentColor(palette);
  fill.setAlphaF(t);
  QColor edge = palette.preset.borderStrong;
  // The border blends into the accent as the box fills.
  edge = QColor::fromRgbF(edge.redF() + (fill.redF() - edge.redF()) * t, edge.greenF() + (fill.greenF() - edge.greenF()) * t,
                          edge.blueF() + (fill.blueF() - edge.blueF()) * t);
  painter.setPen(QPen(edge, 1.5));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 4, 4);
  if (t <= 0) return;
  QColor mark = Qt::white;
  mark.setAlphaF(t);
  painter.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  QPainterPath check;
  check.moveTo(4, 7.8);
  check.lineTo(6.5, 10.2);
  check.lineTo(11, 5);
  painter.drawPath(check);
}

}  // namespace velmora
