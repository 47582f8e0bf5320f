/*
 * Paints a one-word button and emits tapped for a left click released inside it or for its
 * activation keys. The same font serves measuring and drawing, so the size hint fits the word that
 * is painted.
 */
#include "app/weekplan/screen/views/today_button.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/key_activation.h"
#include "app/weekplan/screen/views/calendar_arrow_button.h"

namespace velmora {

namespace {
QFont todayButtonFont() { return themeFont(FontFace::body, 400, 14); }
}  // namespace

TodayButton::TodayButton(QWidget* parent) : HoverAwareWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  activateByKeys(this, [this] { emit tapped(); });
  setFocusPolicy(Qt::TabFocus);
}

QSize TodayButton::sizeHint() const {
  const QFontMetrics metrics(todayButtonFont());
  // Adds 16 px on each side and 10 px above and below; the text line counts as at least 18 px, so
  // the button is never under 38 px high.
  return {metrics.horizontalAdvance(QStringLiteral("today")) + 32, std::max(metrics.height(), 18) + 20};
}

void TodayButton::paintEvent(QPaintEvent*) {
  // The ground goes first, since the word is drawn over it.
  paintCalendarButtonGround(*this, isHovered());
  QPainter painter(this);
  painter.setFont(todayButtonFont());
  painter.setPen(paletteOf(this).preset.textSecondary);
  painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("today"));
}

void TodayButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace velmora
