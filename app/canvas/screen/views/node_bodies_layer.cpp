#include "app/canvas/screen/views/node_bodies_layer.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "app/canvas/nodes/views/node_view.h"

namespace velmora {

NodeBodiesLayer::NodeBodiesLayer(const QRectF& sceneReach) : reach_(sceneReach) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
  // The exposed part tells which bodies to fill.
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
}

QPainterPath NodeBodiesLayer::shape() const { return {}; }

void NodeBodiesLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  // At a scale of 1 and above every view paints all of itself: nothing is handed over, and a
  // repaint of a part (a drag's step) walks no views here.
  if (QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) >= 1) return;
  painter->save();
  // As the views paint themselves.
  painter->setRenderHint(QPainter::Antialiasing);
  const QTransform world = painter->worldTransform();
  for (const QGraphicsItem* stack : stacks_) {
    if (!stack->isVisible()) continue;
    for (const QGraphicsItem* item : stack->childItems()) {
      const auto* view = dynamic_cast<const NodeView*>(item);
      if (!view || !view->bodyPaintedByLayer() || !view->isVisible()) continue;
      const QTransform toScene = view->sceneTransform();
      if (!option->exposedRect.intersects(toScene.mapRect(view->boundingRect()))) continue;
      painter->setWorldTransform(toScene * world);
      view->paintFilledBody(*painter);
    }
  }
  painter->restore();
}

}  // namespace velmora
