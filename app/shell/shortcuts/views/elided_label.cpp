/*
 * The label keeps its full text and shortens it only while painting, to the width it has then, so
 * a resize needs no extra state.
 */
#include "app/shell/shortcuts/views/elided_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace velmora {

ElidedLabel::ElidedLabel(const QFont& font, QColor color, QWidget* parent)
    : QWidget(parent), color_(color) {
  setFont(font);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  updateGeometry();
  update();
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text_), metrics.height()};
}

// A minimum width of 0 lets a layout shrink the label below its text; the size hint still asks for
// the full width.
QSize ElidedLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(color_);
  const QString shown = QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace velmora
