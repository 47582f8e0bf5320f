/*
 * Paints a rounded label and reports clicks on it. The text and fill functions are called during
 * painting and not in the constructor, so they may read state that is set up later, but whoever
 * changes that state must call update().
 */
#include "app/boards/detail/views/filled_label_chip.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/theme/color_rules.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

FilledLabelChip::FilledLabelChip(std::function<QString()> text, std::function<QColor()> fill, int height,
                                 qreal radius, std::function<void()> clicked, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), fill_(std::move(fill)), radius_(radius), clicked_(std::move(clicked)) {
  setFont(themeFont(FontFace::body, 600, 12));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumWidth(0);
  setFixedHeight(height);
  if (clicked_) setCursor(Qt::PointingHandCursor);
}

void FilledLabelChip::paintEvent(QPaintEvent*) {
  // Read once, so the box and the contrast colour of its text come from the same value.
  const QColor fill = fill_();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
  painter.setPen(contrastTextColor(fill));
  // A chip 200 px wide leaves 180 px for the text.
  const QRect inner = rect().adjusted(10, 0, -10, 0);
  painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(text_(), Qt::ElideRight, inner.width()));
}

void FilledLabelChip::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the chip before the release does nothing.
  if (clicked_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
}

}  // namespace velmora
