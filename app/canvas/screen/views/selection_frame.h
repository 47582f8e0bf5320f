#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QGraphicsObject>
#include <QPointF>
#include <QRectF>

#include "app/data/records/mind_map_node.h"
#include "app/theme/theme_palette.h"

namespace velmora {

// What the canvas hands the selection frame in every build.
struct SelectionFrameInputs {
  std::vector<MindMapNode> nodes;
  QPointF viewOffset{0, 0};
  double zoom = 1;
};

struct SelectionFrameCallbacks {
  std::function<void()> onStart;
  std::function<void(QPointF delta)> onMove;
  std::function<void(double factor)> onScale;
  std::function<void()> onEnd;
};

// The frame around a multi-selection: the selection's box grown by 8 px, a 2 px accent border,
// the label "<n> selected" above it and four 12 × 12 corner handles. Dragging the inside moves the
// selection, dragging a handle scales it about the box's centre. Sizes are view pixels at every
// zoom: it paints with the view transform reset and hit-tests in scene units.
class SelectionFrame : public QGraphicsObject {
  Q_OBJECT

 public:
  static constexpr double kMargin = 8;
  static constexpr double kHandle = 12;

  SelectionFrame(SelectionFrameCallbacks callbacks, ThemePalette palette);

  void setInputs(SelectionFrameInputs inputs);
  void setPalette(const ThemePalette& palette);
  // The frame box in view pixels; empty without nodes.
  QRectF frameBoxOnScreen() const;
  bool isMoving() const { return moving_; }
  bool isScaling() const { return scaling_; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  bool sceneEvent(QEvent* event) override;

 private:
  // The frame box in scene units.
  QRectF frameBoxInScene() const;
  // The index (top-left, top-right, bottom-right, bottom-left) of the handle at the scene point.
  std::optional<int> handleAt(const QPointF& scenePoint) const;
  void finish();

  SelectionFrameCallbacks callbacks_;
  ThemePalette palette_;
  SelectionFrameInputs inputs_;
  bool moving_ = false;
  bool scaling_ = false;
  QPointF moveStart_;
  QPointF scaleCentre_;
  double startDistance_ = 1;
};

}  // namespace velmora
