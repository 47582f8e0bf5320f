/*
 * Draws a button as bare text and leaves clicks and focus to QAbstractButton, apart from Space,
 * which is turned away before the base class sees it. Measuring and painting both use the font set
 * in the constructor, so the hinted size fits the drawn label.
 */
#include "app/ui/widgets/text_link_button.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

#include <QKeyEvent>
#include <QPainter>

namespace velmora {

TextLinkButton::TextLinkButton(const QString& label, bool primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
  setText(label);
  setFont(themeFont(FontFace::heading, primary ? 600 : 400, 12));
  setCursor(Qt::PointingHandCursor);
  // Reached with the Tab key only; a mouse click does not move the focus here.
  setFocusPolicy(Qt::TabFocus);
}

QSize TextLinkButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()), metrics.height()};
}

void TextLinkButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setPen(primary_ ? resolveAccentColor(palette) : palette.preset.textMuted);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void TextLinkButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    // QAbstractButton would take Space as a press. An ignored key event travels on to the parent
    // widget.
    event->ignore();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void TextLinkButton::keyReleaseEvent(QKeyEvent* event) {
  // Turned away like the press, so the parent gets both halves of the keystroke.
  if (event->key() == Qt::Key_Space) {
    event->ignore();
    return;
  }
  QAbstractButton::keyReleaseEvent(event);
}

}  // namespace velmora
