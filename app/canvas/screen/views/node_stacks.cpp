/*
 * Orders graphics items by grouping them under parents that draw nothing: the parent's z decides
 * first, the item's own z within the parent second. placeBetween picks a parent and a z from the
 * neighbours, and turns to stackAfter for a further parent, to respace when no z is left between
 * two items, and to split when a parent has grown too large. A new parent is listed in stacks_,
 * handed to the bodies layer and given its z by spaceStacks.
 */
#include "app/canvas/screen/views/node_stacks.h"

#include <algorithm>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/node_bodies_layer.h"

namespace velmora {

namespace {

// Draws nothing and takes no events; only its children show.
class StackItem : public QGraphicsItem {
 public:
  enum { Type = UserType + 0x5374 };

  StackItem() {
    setFlag(QGraphicsItem::ItemHasNoContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
  }
  int type() const override { return Type; }
  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

}  // namespace

NodeStacks::NodeStacks(QGraphicsScene& scene, double lowest)
    : scene_(&scene), lowest_(lowest), bodiesLayer_(new NodeBodiesLayer(CanvasView::canvasReach())) {
  // The layer takes the bottom of the band itself; spaceStacks gives the stacks values above it,
  // so they cover the layer.
  bodiesLayer_->setZValue(lowest_);
  scene_->addItem(bodiesLayer_);
}

bool NodeStacks::isStack(const QGraphicsItem* item) const {
  return item && item->type() == StackItem::Type && item->scene() == scene_;
}

bool NodeStacks::liesOver(const QGraphicsItem& upper, const QGraphicsItem& lower) const {
  const QGraphicsItem* upperStack = upper.parentItem();
  const QGraphicsItem* lowerStack = lower.parentItem();
  if (!isStack(upperStack) || !isStack(lowerStack)) return false;
  if (upperStack != lowerStack) return upperStack->zValue() > lowerStack->zValue();
  return upper.zValue() > lower.zValue();
}

void NodeStacks::placeBetween(QGraphicsItem& view, QGraphicsItem* below, QGraphicsItem* above) {
  // A neighbour outside the stacks counts as unknown, and so does an `above` that does not lie
  // over `below`. With neither left, the view goes into a stack at the very bottom.
  if (below && !isStack(below->parentItem())) below = nullptr;
  if (above && (!isStack(above->parentItem()) || (below && !liesOver(*above, *below)))) above = nullptr;
  QGraphicsItem* stack = nullptr;
  bool between = false;
  double low = -1;
  double high = 1;
  if (below) {
    stack = below->parentItem();
    low = below->zValue();
    // With no `above` in the same stack, the middle of this range is low + 1, so views added at
    // the end count up: after 4 comes 5.
    high = low + 2;
    if (above && above->parentItem() == stack) {
      high = above->zValue();
      // A stack filled from its end holds z 0 to 127. The view after 127 gets the range -1 to 1 in
      // the next stack, which makes its z 0.
      between = true;
    } else if (low + 1 >= static_cast<double>(kViewsPerStack)) {
      // The end of a full stack: the view opens the next one.
      stack = &stackAfter(stack);
      low = -1;
      high = 1;
    }
  } else if (above) {
    stack = above->parentItem();
    high = above->zValue();
    low = high - 2;
    between = true;
  } else {
    stack = &stackAfter(nullptr);
  }
  double z = low + (high - low) / 2;
  if (between && !(z > low && z < high)) {
    // The halving ran out of digits between these two: the stack spreads out again.
    respace(*stack);
    // respace has moved the neighbours too, so the old bounds no longer hold and are read again.
    low = below ? below->zValue() : above->zValue() - 2;
    high = above->zValue();
    z = low + (high - low) / 2;
  }
  // Taking a parent also brings a view that has no scene yet into the parent's scene.
  if (view.parentItem() != stack) view.setParentItem(stack);
  if (view.zValue() != z) view.setZValue(z);
  if (between && static_cast<std::size_t>(stack->childItems().size()) > 2 * kViewsPerStack) split(*stack);
}

QGraphicsItem& NodeStacks::stackAfter(QGraphicsItem* stack) {
  // A non-null `stack` must be in stacks_, since the step past the found place is valid only then.
  const auto at = stack ? std::find(stacks_.begin(), stacks_.end(), stack) + 1 : stacks_.begin();
  if (at != stacks_.end() && (*at)->childItems().isEmpty()) return **at;
  auto* made = new StackItem();
  scene_->addItem(made);
  stacks_.insert(at, made);
  // The layer keeps its own list, so it needs the new one after each insertion.
  bodiesLayer_->setStacks({stacks_.begin(), stacks_.end()});
  spaceStacks();
  return *made;
}

void NodeStacks::spaceStacks() {
  // Dividing by one more than the count keeps the top stack below lowest_ + 1: three stacks lie at
  // 0.25, 0.5 and 0.75 above lowest_.
  const double step = 1.0 / static_cast<double>(stacks_.size() + 1);
  for (std::size_t i = 0; i < stacks_.size(); ++i) {
    const double z = lowest_ + static_cast<double>(i + 1) * step;
    if (stacks_[i]->zValue() != z) stacks_[i]->setZValue(z);
  }
}

void NodeStacks::respace(QGraphicsItem& stack) {
  // In stacking order.
  const QList<QGraphicsItem*> views = stack.childItems();
  for (qsizetype i = 0; i < views.size(); ++i) views[i]->setZValue(static_cast<double>(i));
}

void NodeStacks::split(QGraphicsItem& stack) {
  // childItems returns a separate list in stacking order, so moving views out below does not
  // disturb the loop.
  const QList<QGraphicsItem*> views = stack.childItems();
  QGraphicsItem& upper = stackAfter(&stack);
  // Of 257 views the lower 128 stay with their z, and the other 129 move up and take 0 to 128.
  const qsizetype half = views.size() / 2;
  for (qsizetype i = half; i < views.size(); ++i) {
    views[i]->setParentItem(&upper);
    views[i]->setZValue(static_cast<double>(i - half));
  }
}

}  // namespace velmora
