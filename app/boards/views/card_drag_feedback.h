#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace velmora {

// What the pointer carries while a card or column is dragged: a picture of the lifted card,
// turned slightly about its centre, on a transparent background. It maps the grabbed point of
// the card to its own point that the drag keeps under the pointer.
class CardDragFeedback : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kCardTurn = 0.04;  // radians

  // `picture` is the lifted face with its shadow room; `box` the card box inside it.
  CardDragFeedback(QImage picture, QRectF box, qreal turn, QWidget* parent = nullptr);

  qreal turn() const { return turn_; }
  // The card box inside the unturned picture.
  QRectF box() const { return box_; }
  // The feedback's point over the card point `cardPoint` (relative to the box's top left).
  QPointF pointOverCard(QPointF cardPoint) const;
  // The card point (relative to the box) under the feedback's point.
  QPointF cardPointUnder(QPointF point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTransform pictureToWidget() const;

  QImage picture_;
  QRectF box_;
  qreal turn_;
  QPointF pictureOrigin_;  // where the unturned picture's top left lies in the widget
};

}  // namespace velmora
