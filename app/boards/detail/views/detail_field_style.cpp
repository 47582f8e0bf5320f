/*
 * Gives a text field the shared font, hint and style sheet. The sheet holds the colours as plain
 * text, so it is built again on each theme change; the field is the context of that connection,
 * which ends with it.
 */
#include "app/boards/detail/views/detail_field_style.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/boards/detail/views/detail_look.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

// Writes the alpha first, so half transparent colours keep it: opaque red becomes #ffff0000.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

void restyle(QWidget* field, int radius) {
  const ThemePalette& palette = paletteOf(field);
  const QString kind = qobject_cast<QLineEdit*>(field) ? "QLineEdit" : "QPlainTextEdit";
  // The first arg call fills %1 to %4, with %1 in both rules; the next two fill the lowest places
  // left, %5 and %6, so their order matters.
  field->setStyleSheet(QString("%1 { background-color: %2; color: %3; border: 1px solid %4; border-radius: %5px;"
                               " padding: 6px 8px; }\n%1:focus { border-color: %6; }")
                           .arg(kind, css(palette.preset.field), css(palette.preset.text), css(palette.preset.border))
                           .arg(radius)
                           .arg(css(resolveAccentColor(palette))));
}

}  // namespace

void DetailFieldStyle::apply(QWidget* field, const QString& hint, int radius) {
  field->setFont(bodyFont(13));
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->setPlaceholderText(hint);
  if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->setPlaceholderText(hint);
  restyle(field, radius);
  QObject::connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, field,
                   [field, radius] { restyle(field, radius); });
}

}  // namespace velmora
