/*
 * Draws one filled rounded bar in a static routine that the widget's own paint event also goes
 * through.
 */
#include "app/boards/views/label_bar.h"

#include <QPainter>

namespace velmora {

LabelBar::LabelBar(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
  setFixedSize(kWidth, kHeight);
}

void LabelBar::paint(QPainter& painter, const QRectF& rect, const QColor& color) {
  // Brings the caller's pen, brush and hints back after the bar.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(rect, 3, 3);
  painter.restore();
}

void LabelBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect(), color_);
}

}  // namespace velmora
