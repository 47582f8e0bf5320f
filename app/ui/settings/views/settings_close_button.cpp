/*
 * Draws a small fixed-size button reading "esc" with a close icon after it. Sizing and painting
 * measure the same text in the same font, so the parts and their padding fill the box exactly.
 * What a click does is up to whoever connects to it.
 */
#include "app/ui/settings/views/settings_close_button.h"

#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {
constexpr int kCloseButtonHeight = 30;
constexpr int kCloseButtonPadding = 10;
constexpr int kCloseButtonGap = 6;
constexpr qreal kCloseIconSize = 14;
const QString kEscText = QStringLiteral("esc");
}  // namespace

SettingsCloseButton::SettingsCloseButton(QWidget* parent) : QAbstractButton(parent) {
  setFont(themeFont(FontFace::body, 400, 10.5));
  setToolTip(QStringLiteral("Close"));
  setCursor(Qt::PointingHandCursor);
  // Tab reaches the button, but a click does not move the keyboard focus to it.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  // Must come after setFont(), since the hint measures the text in the widget's font.
  setFixedSize(sizeHint());
}

QSize SettingsCloseButton::sizeHint() const {
  const int text = QFontMetrics(font()).horizontalAdvance(kEscText);
  return {2 * kCloseButtonPadding + text + kCloseButtonGap + static_cast<int>(kCloseIconSize), kCloseButtonHeight};
}

void SettingsCloseButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The fill goes down first and without a pen, so the border below is drawn over its edge.
  if (isDown() || underMouse()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.preset.raisedStrong);
    painter.drawRoundedRect(box, 6, 6);
  }
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, 6, 6);
  painter.setFont(font());
  painter.setPen(palette.preset.textMuted);
  const int textWidth = QFontMetrics(font()).horizontalAdvance(kEscText);
  painter.drawText(QRect(kCloseButtonPadding, 0, textWidth, height()), Qt::AlignVCenter, kEscText);
  // For a text 18 px wide the button is 58 px: the icon starts at 10 + 18 + 6 = 34 and ends at 48,
  // leaving the 10 px padding.
  const QRectF icon(kCloseButtonPadding + textWidth + kCloseButtonGap, (height() - kCloseIconSize) / 2,
                    kCloseIconSize, kCloseIconSize);
  drawIcon(painter, icon, icons::close, palette.preset.textMuted, kCloseIconSize);
}

}  // namespace velmora
