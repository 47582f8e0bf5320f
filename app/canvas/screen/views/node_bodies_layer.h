#pragma once

#include <utility>
#include <vector>

#include <QGraphicsItem>
#include <QRectF>

namespace velmora {

// The bodies of the node views that handed them over far out (NodeView::bodyPaintedByLayer),
// painted in one pass under the node stacks, in list order: the stacks in their order and each
// stack's views as they lie. A whole map in view then costs a fill of each body, not a cached
// picture of every view made again at each zoom step. It takes no pointer events; the views keep
// their shapes for that.
class NodeBodiesLayer : public QGraphicsItem {
 public:
  explicit NodeBodiesLayer(const QRectF& sceneReach);

  // The node stacks, lowest first, again whenever one is put in.
  void setStacks(std::vector<const QGraphicsItem*> stacks) { stacks_ = std::move(stacks); }

  QRectF boundingRect() const override { return reach_; }
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QRectF reach_;
  std::vector<const QGraphicsItem*> stacks_;
};

}  // namespace velmora
