/*
 * Paints one accent choice and leaves mouse and keyboard handling to QAbstractButton. A click does
 * not change the selection here: the owner listens to clicked and calls setSelected(), which
 * repaints when the flag really changes.
 */
#include "app/account/settings/appearance/views/accent_swatch.h"

#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/focus_marks.h"

namespace velmora {
namespace {
constexpr qreal kSwatchRingWidth = 2;
constexpr qreal kSwatchRingRadius = 9;
constexpr qreal kSwatchFillInset = 4;
constexpr qreal kSwatchFillRadius = 6;
constexpr qreal kSwatchCheckSize = 15;
}  // namespace

AccentSwatch::AccentSwatch(QRgb color, bool selected, QWidget* parent)
    : QAbstractButton(parent), color_(color), selected_(selected) {
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QColor::fromRgba(color).name().toUpper());
  setProperty(kFocusMarkRadius, kSize / 2);
}

void AccentSwatch::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

void AccentSwatch::paintEvent(QPaintEvent*) {
  const QColor color = QColor::fromRgba(color_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (selected_) {
    // A pen is centred on its path, so the ring moves in by half its width, here 1 px, to stay
    // inside the widget. It covers the outer 2 px and the fill starts at 4, which leaves a gap of
    // 2 px.
    const qreal half = kSwatchRingWidth / 2;
    painter.setPen(QPen(paletteOf(this).preset.text, kSwatchRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kSwatchRingRadius, kSwatchRingRadius);
  }
  const QRectF fill = QRectF(rect()).adjusted(kSwatchFillInset, kSwatchFillInset, -kSwatchFillInset, -kSwatchFillInset);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(fill, kSwatchFillRadius, kSwatchFillRadius);
  // Drawn after the fill to lie on top, in a colour chosen against the swatch and not against the
  // theme.
  if (selected_) drawIcon(painter, fill, icons::check, contrastTextColor(color), kSwatchCheckSize);
}

}  // namespace velmora
