/*
 * Draws a bare text link on top of QAbstractButton, which still supplies the click handling, while
 * the two key handlers keep Space away from it.
 */
#include "app/account/auth/screens/views/auth_link_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

AuthLinkButton::AuthLinkButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setFont(themeFont(FontFace::heading, 700, 12));
  setCursor(Qt::PointingHandCursor);
}

QSize AuthLinkButton::sizeHint() const {
  const QFontMetrics metrics(font());
  // The 4 extra pixels leave 2 on each side of the centred text.
  return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void AuthLinkButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor color = resolveAccentColor(paletteOf(this));
  if (!isEnabled()) color.setAlphaF(0.45);
  painter.setPen(color);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void AuthLinkButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    // The base class would take Space as a press of the button, so it must not see the event.
    event->ignore();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void AuthLinkButton::keyReleaseEvent(QKeyEvent* event) {
  // The release is held back like the press, so the base class sees neither half of the stroke.
  if (event->key() == Qt::Key_Space) {
    event->ignore();
    return;
  }
  QAbstractButton::keyReleaseEvent(event);
}

}  // namespace velmora
