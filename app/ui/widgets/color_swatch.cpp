/*
 * Draws a square colour choice and reports taps and hovering through the two callbacks, handing
 * over the stored value and not the colour. Mouse release and keyboard activation end in the same
 * tap callback. A tap doesn't change the selection: the owner marks the swatch through
 * setSelected.
 */
#include "app/ui/widgets/color_swatch.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include "app/ui/widgets/key_activation.h"
#include "app/ui/theme/focus_marks.h"

namespace velmora {

ColorSwatch::ColorSwatch(QColor color, bool selected, std::int64_t value, std::optional<icons::Icon> icon,
                         QWidget* parent)
    : HoverAwareWidget(parent), color_(color), selected_(selected), value_(value), icon_(icon) {
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  setProperty(kFocusMarkRadius, kSide / 2);
  activateByKeys(this, [this] {
    if (onTap) onTap(value_);
  });
}

void ColorSwatch::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  const ThemePreset& p = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = selected_ ? 2 : 1;
  const QRectF outer(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawRoundedRect(outer, 5, 5);
  // The border is a ring inside the square, so a translucent colour shows only itself.
  QPainterPath ring;
  ring.addRoundedRect(outer, 5, 5);
  // The default odd-even fill leaves the inner rectangle open. When selected, the width is 2, so a
  // 20 × 20 hole with radius 3 sits inside the 24 × 24 square.
  ring.addRoundedRect(outer.adjusted(width, width, -width, -width), 5 - width, 5 - width);
  painter.setBrush(selected_ ? p.text : p.border);
  painter.drawPath(ring);
  if (icon_) drawIcon(painter, QRectF(rect()), *icon_, p.textMuted, 14);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the swatch before release doesn't count as a tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap(value_);
}

void ColorSwatch::hoverChanged() {
  HoverAwareWidget::hoverChanged();
  if (onHover) onHover(isHovered() ? std::optional<std::int64_t>(value_) : std::nullopt);
}

}  // namespace velmora
