/*
 * Draws the mark from a flag fixed at construction, so a changed selection needs a new dot. Mouse
 * events pass through to the parent.
 */
#include "app/account/settings/appearance/views/selection_dot.h"

#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

SelectionDot::SelectionDot(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionDot::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half of the 1.5 px pen, so that the ring stays inside the square.
  const QRectF ring = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  painter.setPen(QPen(selected_ ? accent : palette.preset.borderStrong, 1.5));
  painter.setBrush(selected_ ? QBrush(accent) : QBrush(Qt::NoBrush));
  painter.drawEllipse(ring);
  if (!selected_) return;
  painter.setPen(Qt::NoPen);
  // Chosen against the accent, so the dot stands out on the disc.
  painter.setBrush(contrastTextColor(accent));
  painter.drawEllipse(QRectF(rect()).center(), 3, 3);
}

}  // namespace velmora
