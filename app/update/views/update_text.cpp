/*
 * Makes the labels of the update views, coloured through style sheets. They come without a parent,
 * so the caller has to put them into a layout, which then sees to their ownership.
 */
#include "app/update/views/update_text.h"

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

QLabel* updateText(const QString& text, int weight, qreal pixelSize, const QColor& color) {
  auto* label = new QLabel(text);
  label->setFont(themeFont(FontFace::body, weight, pixelSize));
  label->setWordWrap(true);
  // Without this QLabel guesses the format, and a text that looks like markup would be rendered as
  // such.
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
  return label;
}

QLabel* updateIcon(const icons::Icon& icon, qreal pixelSize, const QColor& color) {
  auto* label = new QLabel(iconText(icon));
  label->setFont(iconFont(pixelSize));
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
  // Keeps the glyph at its natural size, so that spare room in a row goes to the text beside it.
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return label;
}

}  // namespace velmora
