/*
 * Draws a rounded text button whose three colours follow its state. look() derives the target
 * colours from the palette, the primary flag and the hover state; paintEvent() passes them to the
 * fade and paints what the fade gives at that moment.
 */
#include "app/boards/detail/views/popover_button.h"

#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {
namespace {

constexpr qreal kPopoverButtonRadius = 8;
constexpr int kPopoverButtonHeight = 34;

QFont popoverButtonFont() { return themeFont(FontFace::body, 600, 12); }

}  // namespace

PopoverButton::PopoverButton(const QString& text, bool primary, QWidget* parent)
    : HoverControl(parent), text_(text), primary_(primary), fade_(new ColorFade(this)) {
  setAccessibleName(text);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

PopoverButton::Look PopoverButton::look() const {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  // Tested before the hover state, so a primary button looks the same under the pointer.
  if (primary_) return {accent, contrastTextColor(accent), accent};
  if (isHovered()) {
    QColor tint = accent;
    tint.setAlphaF(0.12F);
    return {tint, accent, accent};
  }
  return {palette.preset.raised, palette.preset.textSecondary, palette.preset.border};
}

QSize PopoverButton::sizeHint() const {
  // The 32 px leave 16 on each side of the centred text.
  return {QFontMetrics(popoverButtonFont()).horizontalAdvance(text_) + 32, kPopoverButtonHeight};
}

void PopoverButton::paintEvent(QPaintEvent*) {
  const Look target = look();
  // The order here fixes the indices used below: 0 is the fill, 1 the text and 2 the border.
  fade_->follow({target.fill, target.text, target.border});
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(fade_->color(2), 1));
  painter.setBrush(fade_->color(0));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPopoverButtonRadius, kPopoverButtonRadius);
  painter.setFont(popoverButtonFont());
  painter.setPen(fade_->color(1));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace velmora
