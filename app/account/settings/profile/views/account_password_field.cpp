/*
 * Draws the box of a password input itself and leaves the text, cursor and placeholder to
 * QLineEdit. The label serves as the placeholder while the field is empty; with the first
 * character the top margin grows and paintEvent draws the label in the band this frees. Of the 40
 * px height, 27 then remain for the bullets.
 */
#include "app/account/settings/profile/views/account_password_field.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

AccountPasswordField::AccountPasswordField(const QString& label, bool autofocus, std::function<void()> submit,
                                           QWidget* parent)
    : QLineEdit(parent), label_(label), autofocus_(autofocus), submit_(std::move(submit)) {
  keepTextFieldPlain(this);
  setEchoMode(QLineEdit::Password);
  setPlaceholderText(label);
  setAccessibleName(label);
  setFont(themeFont(FontFace::body, 400, 12.5));
  setFixedHeight(40);
  setFrame(false);
  setTextMargins(12, 0, 12, 0);
  // Once typed in, the label moves up to the top of the field, so filled fields still say which
  // is which; the bullets move down beneath it.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    setTextMargins(12, text.isEmpty() ? 0 : kRaisedLabelHeight, 12, 0);
  });
  // The bullet, whatever the platform style would pick.
  setStyleSheet(QStringLiteral("QLineEdit { background: transparent; lineedit-password-character: 8226; }"));
}

void AccountPasswordField::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  QPalette colors = palette();
  // The base class paints with these palette entries, so they are refreshed at each show; the box
  // and raised label read the theme at each paint.
  colors.setColor(QPalette::Text, paletteOf(this).preset.text);
  colors.setColor(QPalette::PlaceholderText, paletteOf(this).preset.textMuted);
  setPalette(colors);
  // The zero timer asks for the focus once the current show event has been handled.
  if (autofocus_) QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void AccountPasswordField::keyPressEvent(QKeyEvent* event) {
  // The event does not go on to QLineEdit, so Enter submits once and is not passed up to the
  // dialog's own key handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && submit_) {
    submit_();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void AccountPasswordField::paintEvent(QPaintEvent* event) {
  {
    // This painter must end with the block, because the base class opens its own on the same
    // widget.
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = hasFocus() ? 1.5 : 1.0;
    painter.setPen(QPen(hasFocus() ? resolveAccentColor(palette) : palette.preset.border, width));
    painter.setBrush(palette.preset.field);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
  }
  QLineEdit::paintEvent(event);
  if (text().isEmpty()) return;
  QPainter painter(this);
  painter.setFont(themeFont(FontFace::body, 500, 10));
  painter.setPen(paletteOf(this).preset.textMuted);
  painter.drawText(QRectF(12, 4, width() - 24, kRaisedLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(label_, Qt::ElideRight, width() - 24));
}

}  // namespace velmora
