/*
 * Draws one icon in a small square button and fades its colour between muted and accent. Each
 * paint gives the fade the target for the current hover state and draws with the colour it
 * returns.
 */
#include "app/boards/detail/views/detail_icon_button.h"

#include <QPainter>

#include "app/boards/detail/views/detail_look.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
constexpr int kIconSize = 14;
constexpr int kPadding = 4;
}  // namespace

DetailIconButton::DetailIconButton(icons::Icon icon, const QString& label, QWidget* parent)
    : HoverControl(parent), icon_(icon), fade_(new ColorFade(this)) {
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

// The icon plus the padding on both sides: 14 + 2 * 4 = 22 px each way, which the constructor sets
// as the fixed size.
QSize DetailIconButton::sizeHint() const { return {kIconSize + 2 * kPadding, kIconSize + 2 * kPadding}; }

void DetailIconButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  fade_->follow({isHovered() ? resolveAccentColor(palette) : palette.preset.textMuted});
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawIcon(painter, QRectF(kPadding, kPadding, kIconSize, kIconSize), icon_, fade_->color(0), kIconSize);
}

}  // namespace velmora
