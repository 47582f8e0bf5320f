#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

#include "app/ui/presence/views/offscreen_peer_geometry.h"

namespace velmora {

// The pill at the view's edge for one member whose pointer lies outside the visible area: the
// first name and an arrow turned toward the pointer, on the member's colour. The corners that
// face the edge are square, so the pill reads as attached to it. A click hands the pointer's
// document point to `onTap`.
class OffscreenPeerMarker : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    QString firstName;
    QColor color;
    MarkerEdge edge = MarkerEdge::right;
    QPointF borderPosition;
    double angle = 0;  // radians, 0 pointing right
    QSizeF viewSize;
    QPointF cursor;  // the member's point in document coordinates
  };

  static constexpr int kPaddingX = 10;
  static constexpr int kPaddingY = 6;
  static constexpr int kGap = 6;
  static constexpr int kArrowSize = 13;
  static constexpr qreal kRadius = 8;

  OffscreenPeerMarker(Inputs inputs, std::function<void(QPointF)> onTap, QWidget* parent = nullptr);

  // New inputs; the marker resizes to its content and moves to its place on the edge.
  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return inputs_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void place();

  Inputs inputs_;
  std::function<void(QPointF)> onTap_;
  bool pressed_ = false;
};

}  // namespace velmora
