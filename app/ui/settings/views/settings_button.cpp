/*
 * Draws a button with an icon and a bold label. The constructor fixes font and height, sizeHint()
 * adds up the width, and paintEvent() measures the same parts again and centres them in whatever
 * width the button was given. Clicks and the pressed state come from QAbstractButton.
 */
#include "app/ui/settings/views/settings_button.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {
constexpr int kSettingsButtonHeight = 34;
constexpr int kSettingsButtonPadding = 14;
constexpr int kSettingsButtonIconGap = 7;
constexpr qreal kSettingsButtonIcon = 14;
constexpr qreal kSettingsButtonRadius = 8;
// Fixed, unlike the outline style's colours, which come from the current palette at each paint.
const QColor kDangerRed = QColor::fromRgb(0xEF, 0x44, 0x44);
}  // namespace

SettingsButton::SettingsButton(const QString& label, icons::Icon icon, SettingsButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), style_(style) {
  setText(label);
  setFont(themeFont(FontFace::body, 700, 12));
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint on enter and leave; the wash in paintEvent() depends on it.
  setAttribute(Qt::WA_Hover);
  setFixedHeight(kSettingsButtonHeight);
}

QSize SettingsButton::sizeHint() const {
  const int label = QFontMetrics(font()).horizontalAdvance(text());
  // A label 60 px wide gives 28 + 14 + 7 + 60 = 109 px.
  return {2 * kSettingsButtonPadding + static_cast<int>(kSettingsButtonIcon) + kSettingsButtonIconGap + label,
          kSettingsButtonHeight};
}

void SettingsButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor ink = style_ == SettingsButtonStyle::danger ? kDangerRed : palette.preset.text;
  const QColor border = style_ == SettingsButtonStyle::danger ? kDangerRed : palette.preset.borderStrong;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // Half a pixel inwards, so the 1 px pen, centred on the path, covers whole pixels and is not cut
  // at the edge.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSettingsButtonRadius, kSettingsButtonRadius);
  // The ink of a press or hover stays inside the rounded shape.
  if (isDown() || underMouse()) {
    QColor wash = ink;
    // A press wins over a hover when both hold.
    wash.setAlphaF(isDown() ? 0.16f : 0.06f);
    painter.fillPath(shape, wash);
  }
  painter.setPen(QPen(border, 1));
  painter.drawPath(shape);

  const int label = QFontMetrics(font()).horizontalAdvance(text());
  const qreal contentWidth = kSettingsButtonIcon + kSettingsButtonIconGap + label;
  // With that 60 px label the content is 81 px: at the hinted 109 px it starts at 14, the padding,
  // and at 149 px it starts at 34.
  const qreal left = (width() - contentWidth) / 2;
  drawIcon(painter, QRectF(left, (height() - kSettingsButtonIcon) / 2, kSettingsButtonIcon, kSettingsButtonIcon),
           icon_, ink, kSettingsButtonIcon);
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(QRectF(left + kSettingsButtonIcon + kSettingsButtonIconGap, 0, label + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace velmora
