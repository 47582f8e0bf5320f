/*
 * Draws one key as a chip that sizes itself to its text and reads the theme's colours at each
 * paint.
 */
#include "app/shortcuts/views/key_chip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

KeyChip::KeyChip(const QString& text, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
  setFont(themeFont(FontFace::heading, 600, 11));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyChip::sizeHint() const {
  const double textWidth = QFontMetricsF(font()).horizontalAdvance(text_);
  // A text 30.2 wide gives 31 + 10 = 41; a narrow letter falls back to 22, which makes the chip
  // square.
  return {std::max(22, static_cast<int>(std::ceil(textWidth)) + 10), 22};
}

void KeyChip::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color_.value_or(palette.borderStrong), 1));
  painter.setBrush(palette.field);
  // The half-pixel inset puts the one-pixel border on whole pixels, inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  painter.setPen(color_.value_or(palette.text));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace velmora
