/*
 * Draws a square icon button and reports a left click or an activating key through the same
 * tapped() signal. The ground is a free function so that other header buttons can paint it too.
 */
#include "app/weekplan/screen/views/calendar_arrow_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
constexpr int kArrowIconSize = 18;
constexpr int kArrowPadding = 10;
}  // namespace

void paintCalendarButtonGround(QWidget& button, bool hovered) {
  const ThemePalette& palette = paletteOf(&button);
  QPainter painter(&button);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half pixel inset centres the 1 px pen inside the widget; on the bare rect, half of the
  // line would be cut off at the edge.
  path.addRoundedRect(QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  if (hovered) painter.fillPath(path, palette.preset.raisedStrong);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.drawPath(path);
}

CalendarArrowButton::CalendarArrowButton(icons::Icon icon, QWidget* parent) : HoverAwareWidget(parent), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Tab only: a click leaves the keys with the week, where the arrow keys move the days.
  activateByKeys(this, [this] { emit tapped(); });
  setFocusPolicy(Qt::TabFocus);
}

QSize CalendarArrowButton::sizeHint() const {
  // 18 + 2 * 10 gives a side of 38 px, which the fixed size policy holds.
  const int side = kArrowIconSize + 2 * kArrowPadding;
  return {side, side};
}

void CalendarArrowButton::paintEvent(QPaintEvent*) {
  // The ground uses a painter of its own, which has ended by the time the next one opens; a widget
  // takes one active painter at a time.
  paintCalendarButtonGround(*this, isHovered());
  QPainter painter(this);
  drawIcon(painter, QRectF(rect()), icon_, paletteOf(this).preset.textSecondary, kArrowIconSize);
}

void CalendarArrowButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace velmora
