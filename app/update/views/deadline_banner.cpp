/*
 * Shows how many days are left, next to a link that opens the download page. The constructor picks
 * icon, weight and text colours once, while paintEvent reads the palette at each paint; both ask
 * isStrong, so text and background agree on the look.
 */
#include "app/update/views/deadline_banner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/update/views/update_link_button.h"
#include "app/update/views/update_pages.h"
#include "app/update/views/update_text.h"

namespace velmora {

// Only exactly 1 takes the singular: 1 gives "1 day", 0 gives "0 days".
QString DeadlineBanner::text(int daysLeft) {
  const QString days = daysLeft == 1 ? QStringLiteral("1 day") : QString::number(daysLeft) + QStringLiteral(" days");
  return QStringLiteral("This version of Velmora stops working in ") + days +
         QStringLiteral(". Update now to keep using it.");
}

DeadlineBanner::DeadlineBanner(int daysLeft, QWidget* parent) : QWidget(parent), daysLeft_(daysLeft) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  // The limit itself is not strong: with kStrongBelowDays at 8, 7 days left gives the accent look
  // and 8 the muted one.
  const bool strong = isStrong();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 8, 12, 8);
  layout->setSpacing(10);
  layout->addWidget(updateIcon(icons::deadline, 15, strong ? accent : palette.preset.textMuted));
  auto* label = updateText(text(daysLeft), strong ? 500 : 400, 12.5, strong ? palette.preset.text : palette.preset.textMuted);
  label->setObjectName(QStringLiteral("deadlineText"));
  layout->addWidget(label, 1);
  // Always the fixed page: an offer's own page may be for a version that is not the newest.
  layout->addWidget(new UpdateLinkButton(QStringLiteral("Update now"), true, [] { openUpdatePage(downloadPageUrl()); }));
}

void DeadlineBanner::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.fillRect(rect(), palette.preset.surface);
  if (isStrong()) {
    QColor tint = resolveAccentColor(palette);
    tint.setAlphaF(0.12);
    // At 12 percent opacity the accent only colours what lies beneath, so the surface has to be
    // filled first.
    painter.fillRect(rect(), tint);
  }
  painter.setPen(palette.preset.border);
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

}  // namespace velmora
