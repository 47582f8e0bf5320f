#include "app/canvas/screen/views/node_stacks.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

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

QGraphicsItem& NodeStacks::stack(std::size_t index) {
  while (stacks_.size() <= index) {
    auto* made = new StackItem();
    scene_->addItem(made);
    stacks_.push_back(made);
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
  // Stacks beyond the list stay, empty, for the next nodes; all keep to the band.
  const double step = 1.0 / static_cast<double>(stacks_.size() + 1);
  for (std::size_t i = 0; i < stacks_.size(); ++i) {
    const double z = lowest_ + static_cast<double>(i) * step;
    if (stacks_[i]->zValue() != z) stacks_[i]->setZValue(z);
  }
}

}  // namespace velmora
