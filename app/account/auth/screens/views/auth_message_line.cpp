/*
 * Lays out a fixed icon cell beside a wrapping text. showMessage fills both and reveals the row;
 * hiding it again is left to the owner.
 */
#include "app/account/auth/screens/views/auth_message_line.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

AuthMessageLine::AuthMessageLine(icons::Icon icon, QWidget* parent) : QWidget(parent), icon_(icon) {
  auto* across = new QHBoxLayout(this);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(8);
  glyph_ = new QLabel;
  glyph_->setFixedSize(14, 16);
  text_ = new QLabel;
  text_->setWordWrap(true);
  text_->setFont(themeFont(FontFace::body, 400, 12));
  // Aligned to the top, the icon stays beside the first line when the text wraps.
  across->addWidget(glyph_, 0, Qt::AlignTop);
  across->addWidget(text_, 1);
}

QString AuthMessageLine::text() const { return text_->text(); }

void AuthMessageLine::showMessage(const QString& text, const QColor& color) {
  // The colour goes into the pixmap itself, so it is made again for each message.
  glyph_->setPixmap(makeIcon(icon_, color, 14).pixmap(14, 14));
  text_->setText(text);
  text_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  setVisible(true);
}

}  // namespace velmora
