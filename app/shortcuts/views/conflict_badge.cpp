/*
 * Builds the badge from two labels in a row, an icon and a text, and paints the rounded tint
 * behind them. The labels draw themselves on top of it.
 */
#include "app/shortcuts/views/conflict_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/shortcuts/views/amber.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

ConflictBadge::ConflictBadge(QWidget* parent) : QWidget(parent) {
  // Style sheets take the colour as text, here "#f59e0b".
  const QString amber = kAmber.name();
  auto* icon = new QLabel(iconText(icons::warning));
  icon->setFont(iconFont(11));
  icon->setStyleSheet(QStringLiteral("color: %1;").arg(amber));
  auto* text = new QLabel(QStringLiteral("Assigned twice"));
  text->setFont(themeFont(FontFace::body, 400, 10.5));
  text->setStyleSheet(QStringLiteral("color: %1;").arg(amber));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(7, 3, 7, 3);
  layout->setSpacing(5);
  layout->addWidget(icon);
  layout->addWidget(text);
  // Keeps the badge at the size its layout asks for when the row has room to spare.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ConflictBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = kAmber;
  // At 12 percent the row's own background still shows through.
  fill.setAlphaF(0.12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(rect(), 5, 5);
}

}  // namespace velmora
