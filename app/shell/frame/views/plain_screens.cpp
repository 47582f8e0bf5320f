#include "app/shell/frame/views/plain_screens.h"

#include <QPainter>
#include <utility>

#include "app/account/auth/screens/views/auth_screen.h"
#include "app/account/auth/screens/views/data_error_screen.h"
#include "app/account/auth/screens/views/verify_email_screen.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

NamedPlaceholderScreen::NamedPlaceholderScreen(QString name, QString detail, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), detail_(std::move(detail)) {
  setObjectName(name_);
}

void NamedPlaceholderScreen::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.fillRect(rect(), palette.preset.page);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QRect upper = rect();
  upper.setBottom(height() / 2);
  painter.setPen(palette.preset.text);
  painter.setFont(themeFont(FontFace::heading, 700, 18));
  painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, name_);
  if (detail_.isEmpty()) return;
  QRect lower = rect();
  lower.setTop(height() / 2 + 8);
  painter.setPen(palette.preset.textSecondary);
  painter.setFont(themeFont(FontFace::body, 400, 13));
  painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, detail_);
}

QWidget* makeUpdateRequiredScreen(const std::string& minimumVersion) {
  return new NamedPlaceholderScreen("UpdateRequiredScreen",
                                    "Minimum version " + QString::fromStdString(minimumVersion));
}

QWidget* makeAuthScreen(StateContainer& container) { return new AuthScreen(container); }

QWidget* makeVerifyEmailScreen(StateContainer& container) { return new VerifyEmailScreen(container); }

QWidget* makeDataErrorScreen(StateContainer& container) { return new DataErrorScreen(container); }

}  // namespace velmora
