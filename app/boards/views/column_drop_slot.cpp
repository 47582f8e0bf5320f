/*
 * A single animated number from 0 to 1 sets both the room the gap takes between columns and the
 * strength of its bar. setActive only gives that number a new target; on its way there each step
 * repaints the marker and tells the parent that the geometry changed, so that the row can ask for
 * occupiedWidth again.
 */
#include "app/boards/views/column_drop_slot.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

QEasingCurve columnMotionCurve() { return cubicCurve(0.215, 0.61, 0.355, 1.0); }

ColumnDropSlot::ColumnDropSlot(QWidget* parent)
    : QWidget(parent), progress_(this, 250, columnMotionCurve(), 0, [this] {
        update();
        if (parentWidget()) parentWidget()->updateGeometry();
      }) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColumnDropSlot::setActive(bool active) {
  active_ = active;
  progress_.animateTo(active ? 1.0 : 0.0);
}

int ColumnDropSlot::occupiedWidth() const {
  // The margin comes and goes with the rounded width: at progress 0.02 the 0.4 px round to 0 and
  // nothing is taken, at 0.03 the 0.6 px round to 1 and the slot takes 9.
  const int width = static_cast<int>(std::lround(kOpenWidth * progress_.value()));
  return width > 0 ? width + kMargin : 0;
}

void ColumnDropSlot::paintEvent(QPaintEvent*) {
  const qreal t = progress_.value();
  if (t <= 0) return;
  const QColor accent = resolveAccentColor(paletteOf(this));
  const qreal slotWidth = kOpenWidth * t;
  const qreal barWidth = kBarWidth * t;
  const QRectF bar(slotWidth / 2 - barWidth / 2, 0, barWidth, height());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The glow: the accent at half the bar's opacity, fading out over 8 px around it.
  for (int ring = 8; ring >= 1; ring -= 2) {
    QColor glow = accent;
    // Fully open, the widest ring has an alpha of about 0.02 and the narrowest about 0.15; the
    // rings overlap, so the glow thickens towards the bar.
    glow.setAlphaF(0.5 * t * (9 - ring) / 8.0 * 0.35);
    QPainterPath halo;
    const qreal grow = 2 + ring / 2.0;
    halo.addRoundedRect(bar.adjusted(-grow, -grow, grow, grow), 2 + grow, 2 + grow);
    painter.fillPath(halo, glow);
  }
  QColor fill = accent;
  fill.setAlphaF(accent.alphaF() * t);
  QPainterPath path;
  path.addRoundedRect(bar, 2, 2);
  painter.fillPath(path, fill);
}

}  // namespace velmora
