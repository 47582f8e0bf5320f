/*
 * Draws one line of text, shortened to the current width at each paint. The full text is kept, so
 * widening the label brings back what was cut.
 */
#include "app/ui/widgets/elided_label.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ui/theme/application_theme.h"

namespace velmora {

ElidedLabel::ElidedLabel(const QFont& font, PaletteColor color, bool fixedWidth, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), fixedWidth_(fixedWidth) {
  setFont(font);
  setSizePolicy(fixedWidth ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The size hint depends on the text, so the layout must be told as well as the painter.
  updateGeometry();
  update();
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  // One pixel more than the rounded advance, so that a label at its own width is never elided.
  return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
  // A zero minimum width lets a layout squeeze the label until it elides; a fixed-width label
  // refuses to shrink.
  return fixedWidth_ ? sizeHint() : QSize(0, QFontMetrics(font()).height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(color_(paletteOf(this)));
  const QString shown = QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace velmora
