#include "app/account/auth/screens/views/email_code_field.h"

#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

EmailCodeField::EmailCodeField(QWidget* parent) : QLineEdit(parent) {
  keepTextFieldPlain(this);
  setAlignment(Qt::AlignCenter);
  setInputMethodHints(Qt::ImhDigitsOnly);
  setFixedHeight(56);
  QFont digits = themeFont(FontFace::heading, 700, 26);
  digits.setLetterSpacing(QFont::AbsoluteSpacing, 10);
  setFont(digits);
  restyle();
}

void EmailCodeField::restyle() {
  // The box is painted below; the toolkit's panel and padding would sit on top of it.
  setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1; }")
                    .arg(paletteOf(this).preset.text.name()));
  update();
}

void EmailCodeField::paintEvent(QPaintEvent* event) {
  const ThemePalette& palette = paletteOf(this);
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = hasFocus() ? 1.5 : 1.0;
    painter.setPen(QPen(hasFocus() ? resolveAccentColor(palette) : palette.preset.border, border));
    painter.setBrush(palette.preset.field);
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);
    if (text().isEmpty()) {
      QColor hint = palette.preset.textMuted;
      hint.setAlphaF(0.4);
      painter.setPen(hint);
      painter.setFont(font());
      painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(kHint));
    }
  }
  QLineEdit::paintEvent(event);
}

}  // namespace velmora
