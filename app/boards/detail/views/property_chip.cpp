/*
 * Draws a chip of fixed size with an icon and a label. look() picks the colours from the selected
 * and hover states, and paintEvent() fades the fill and border towards them while the icon and
 * label change at once.
 */
#include "app/boards/detail/views/property_chip.h"

#include <QPainter>

#include "app/boards/detail/views/detail_look.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
constexpr int kPropertyChipIconSize = 14;
constexpr int kGap = 8;
constexpr int kPaddingX = 10;
constexpr int kHeight = 30;
constexpr qreal kRadius = 8;

QColor withAlpha(QColor color, qreal alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}
}  // namespace

PropertyChip::PropertyChip(icons::Icon icon, const QString& label, bool selected, QWidget* parent)
    : HoverControl(parent), icon_(icon), label_(label), selected_(selected), fade_(new ColorFade(this)) {
  setFont(bodyFont(12));
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(label);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PropertyChip::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

PropertyChip::Look PropertyChip::look() const {
  const ThemePalette& palette = paletteOf(this);
  // Selection wins over hover, so a selected chip does not react to the pointer.
  if (selected_) return {withAlpha(kDoneGreen, 0.14), kDoneGreen, kDoneGreen};
  if (isHovered()) {
    const QColor accent = resolveAccentColor(palette);
    return {withAlpha(accent, 0.12), accent, accent};
  }
  return {palette.preset.raised, palette.preset.border, palette.preset.textSecondary};
}

bool PropertyChip::isFading() const { return fade_->isRunning(); }

QSize PropertyChip::sizeHint() const {
  // Padding, icon and gap add up to 42 px, so a label 40 px wide makes a chip of 82.
  return {kPaddingX * 2 + kPropertyChipIconSize + kGap + QFontMetrics(font()).horizontalAdvance(label_), kHeight};
}

void PropertyChip::paintEvent(QPaintEvent*) {
  const Look target = look();
  // The content colour is not handed to the fade; the icon and label below take it straight from
  // the target.
  fade_->follow({target.fill, target.border});
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(fade_->color(1), 1));
  painter.setBrush(fade_->color(0));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  // Centred vertically: at a height of 30 the icon starts at 8.
  const QRectF icon(kPaddingX, (height() - kPropertyChipIconSize) / 2.0, kPropertyChipIconSize, kPropertyChipIconSize);
  drawIcon(painter, icon, icon_, target.content, kPropertyChipIconSize);
  painter.setPen(target.content);
  painter.setFont(font());
  // The text starts at 10 + 14 + 8 = 32 px. The rectangle runs past the right edge, which does not
  // move left-aligned text.
  painter.drawText(QRectF(icon.right() + kGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
}

}  // namespace velmora
