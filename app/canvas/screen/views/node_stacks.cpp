#include "app/canvas/screen/views/node_stacks.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/node_bodies_layer.h"

namespace velmora {

namespace {

// Draws nothing and takes no events; only its children show.
class StackItem : public QGraphicsItem {
 public:
  StackItem() {
    setFlag(QGraphicsItem::ItemHasNoContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
  }
  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

}  // namespace

NodeStacks::NodeStacks(QGraphicsScene& scene, double lowest)
    : scene_(&scene), lowest_(lowest), bodiesLayer_(new NodeBodiesLayer(CanvasView::canvasReach())) {
  bodiesLayer_->setZValue(lowest_);
  scene_->addItem(bodiesLayer_);
}

QGraphicsItem& NodeStacks::stack(std::size_t index) {
  while (stacks_.size() <= index) {
    auto* made = new StackItem();
    scene_->addItem(made);
    stacks_.push_back(made);
    bodiesLayer_->addStack(*made);
  }
  return *stacks_[index];
}

void NodeStacks::place(QGraphicsItem& view, std::size_t position) {
  QGraphicsItem& into = stack(position / kViewsPerStack);
  if (view.parentItem() != &into) view.setParentItem(&into);
  const double z = static_cast<double>(position % kViewsPerStack);
  if (view.zValue() != z) view.setZValue(z);
}

void NodeStacks::fit(std::size_t count) {
  const std::size_t needed = (count + kViewsPerStack - 1) / kViewsPerStack;
  if (needed > 0) stack(needed - 1);
  // Stacks beyond the list stay, empty, for the next nodes; all keep to the band, over the layer.
  const double step = 1.0 / static_cast<double>(stacks_.size() + 1);
  for (std::size_t i = 0; i < stacks_.size(); ++i) {
    const double z = lowest_ + static_cast<double>(i + 1) * step;
    if (stacks_[i]->zValue() != z) stacks_[i]->setZValue(z);
  }
}

}  // namespace velmora
