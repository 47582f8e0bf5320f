#pragma once

#include <QGraphicsItem>
#include <QPointF>

#include "app/canvas/nodes/node_geometry.h"

namespace velmora {

class NodeView;

// The controls a node view lays over its body, children of the view so that they turn and scale
// with it. They change the view's shown values live through its steps.

// A 10 × 10 square on a corner of the selection ring or the middle of a body edge.
class ResizeHandleItem : public QGraphicsItem {
 public:
  ResizeHandleItem(NodeView& view, ResizeHandleId id);
  ResizeHandleId id() const { return id_; }
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  bool sceneEvent(QEvent* event) override;

 private:
  NodeView& view_;
  ResizeHandleId id_;
  QPointF lastScreen_;
  bool active_ = false;
};

// A 28 × 28 box 9 units beyond a corner of the selection ring; it shows its icon only while it
// is hovered or turning, but takes the pointer always.
class RotationHandleItem : public QGraphicsItem {
 public:
  // corner: 0 (−1, −1), 1 (1, −1), 2 (−1, 1), 3 (1, 1).
  RotationHandleItem(NodeView& view, int corner);
  int corner() const { return corner_; }
  QPointF direction() const;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  bool sceneEvent(QEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

 private:
  NodeView& view_;
  int corner_;
};

// A 40 × 40 hit area on the middle of a body side, from which connections start.
class SideAnchorItem : public QGraphicsItem {
 public:
  SideAnchorItem(NodeView& view, ConnectionSide side);
  ConnectionSide side() const { return side_; }
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
  // Shown or not; a hidden anchor ignores the pointer.
  void refresh();

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

 private:
  NodeView& view_;
  ConnectionSide side_;
};

}  // namespace velmora
