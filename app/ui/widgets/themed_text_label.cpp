/*
 * Stores a colour rule rather than a colour. Construction, setColor and the theme's change signal
 * all lead to applyColor, which evaluates the rule against the current palette.
 */
#include "app/ui/widgets/themed_text_label.h"

#include "app/ui/theme/application_theme.h"

namespace velmora {

ThemedTextLabel::ThemedTextLabel(const QString& text, const QFont& font, PaletteColor color, QWidget* parent)
    : QLabel(text, parent), color_(std::move(color)) {
  setFont(font);
  // Markup in the text is shown literally instead of being detected and rendered.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  applyColor();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &ThemedTextLabel::applyColor);
}

void ThemedTextLabel::setColor(PaletteColor color) {
  color_ = std::move(color);
  applyColor();
}

void ThemedTextLabel::applyColor() {
  // A style sheet, because the application's sheet would win over a palette colour.
  const QString sheet = QStringLiteral("color: %1; background: transparent;").arg(color_(paletteOf(this)).name(QColor::HexArgb));
  // Setting a sheet makes Qt restyle the widget, so an unchanged one is skipped.
  if (styleSheet() != sheet) setStyleSheet(sheet);
}

}  // namespace velmora
