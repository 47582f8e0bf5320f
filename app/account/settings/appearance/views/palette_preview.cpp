/*
 * Paints a small window from the palette it was given, not from the theme of the application, so
 * that a palette can be seen before it is used. The page and the top bar are filled first, then
 * the boxes are drawn over them, all inside one rounded clip.
 */
#include "app/account/settings/appearance/views/palette_preview.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {
namespace {
constexpr qreal kPreviewRadius = 6;
constexpr qreal kPreviewBarHeight = 14;
constexpr qreal kPreviewSideWidth = 12;
constexpr qreal kPreviewSideHeight = 52;
constexpr qreal kPreviewSideGap = 10;
constexpr qreal kPreviewCardWidth = 44;
constexpr qreal kPreviewCardHeight = 24;
constexpr qreal kPreviewCardGap = 7;
constexpr qreal kPreviewBoxRadius = 3;

void drawPreviewBox(QPainter& painter, const QRectF& box, const QColor& fill, const QColor& border) {
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  // Moves the 1 px outline half a pixel inwards, so that it stays within the given box.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kPreviewBoxRadius, kPreviewBoxRadius);
}
}  // namespace

PalettePreview::PalettePreview(ThemePalette palette, QWidget* parent) : QWidget(parent), palette_(std::move(palette)) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Mouse events pass through to the widget behind, so a click on the preview counts for its
  // parent.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PalettePreview::setPalette(ThemePalette palette) {
  if (palette == palette_) return;
  palette_ = std::move(palette);
  update();
}

void PalettePreview::paintEvent(QPaintEvent*) {
  const ThemePreset& preset = palette_.preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kPreviewRadius, kPreviewRadius);
  painter.setClipPath(shape);
  painter.fillRect(rect(), preset.page);
  painter.fillRect(QRectF(0, 0, width(), kPreviewBarHeight), preset.surface);

  const qreal top = kPreviewBarHeight + kPreviewCardGap;
  const qreal side = kPreviewCardGap;
  drawPreviewBox(painter, QRectF(side, top, kPreviewSideWidth, kPreviewSideHeight), preset.surface, preset.border);
  // Five cards flow to the right of the side block; the clip cuts off what does not fit.
  const qreal left = side + kPreviewSideWidth + kPreviewSideGap;
  qreal x = left, y = top;
  for (int card = 0; card < 5; ++card) {
    // Starts a new row when the card would cross the right margin. At a width of 216 the cards
    // start at 29, 80 and 131; the fourth would end at 226, past 209, and goes to the second row.
    // The first card of a row is kept even when it is too wide, or a narrow preview would begin
    // with an empty row.
    if (x > left && x + kPreviewCardWidth > width() - side) {
      x = left;
      y += kPreviewCardHeight + kPreviewCardGap;
    }
    drawPreviewBox(painter, QRectF(x, y, kPreviewCardWidth, kPreviewCardHeight), preset.card, preset.border);
    x += kPreviewCardWidth + kPreviewCardGap;
  }
}

}  // namespace velmora
