/*
 * Shows a picture turned about its centre in a widget that lets mouse events through. Painting and
 * both point mappings use one transform, so a card point maps to the very spot where it is drawn.
 */
#include "app/boards/views/card_drag_feedback.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace velmora {

CardDragFeedback::CardDragFeedback(QImage picture, QRectF box, qreal turn, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), box_(box), turn_(turn) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  const QSizeF size = picture_.deviceIndependentSize();
  QTransform turned;
  turned.rotateRadians(turn_);
  // Turned corners reach past the unturned size, so the widget takes the turned bounding box.
  // toSize() rounds to nearest, and the 2 extra pixels cover a side rounded down.
  const QRectF bounds = turned.mapRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
  const QSize widgetSize = bounds.size().toSize() + QSize(2, 2);
  resize(widgetSize);
  pictureOrigin_ = QPointF((widgetSize.width() - size.width()) / 2, (widgetSize.height() - size.height()) / 2);
}

QTransform CardDragFeedback::pictureToWidget() const {
  const QSizeF size = picture_.deviceIndependentSize();
  const QPointF centre = pictureOrigin_ + QPointF(size.width() / 2, size.height() / 2);
  QTransform transform;
  // The last call acts first on a point: the picture's centre moves to the origin, turns there,
  // then lands on the widget's centre.
  transform.translate(centre.x(), centre.y());
  transform.rotateRadians(turn_);
  transform.translate(-size.width() / 2, -size.height() / 2);
  return transform;
}

QPointF CardDragFeedback::pointOverCard(QPointF cardPoint) const {
  return pictureToWidget().map(cardPoint + box_.topLeft());
}

QPointF CardDragFeedback::cardPointUnder(QPointF point) const {
  return pictureToWidget().inverted().map(point) - box_.topLeft();
}

void CardDragFeedback::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(pictureToWidget());
  painter.drawImage(QPointF(0, 0), picture_);
}

}  // namespace velmora
