#pragma once

#include <cstddef>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace velmora {

class NodeBodiesLayer;

// The node views stand in stacks, in list order: a stack holds a run of the list and lies over
// the stacks of the runs before it, and inside a stack each view lies over those before it, so
// the nodes overlap in list order as they would side by side. The scene walks every item at its
// top level on each repaint to find what changed; a stack that holds no change it passes over
// whole, so a frame of a canvas of thousands of nodes looks at a few dozen stacks and the views of
// one. A view put in between two others takes a z between theirs, so the views around it keep
// their places: a paste into a long list costs the pasted views, not the list.
// Under all stacks lies the layer that paints the bodies the views hand over far out.
class NodeStacks {
 public:
  // The layer and the stacks take the z band from `lowest` up to `lowest + 1`.
  NodeStacks(QGraphicsScene& scene, double lowest);

  // Puts the view right over `below` and under `above` (into the scene, when it is not there
  // yet): its neighbours in the list that stand in the stacks, null at the list's ends or when
  // not known. The others keep their places.
  void placeBetween(QGraphicsItem& view, QGraphicsItem* below, QGraphicsItem* above);
  // Whether both stand in the stacks and `upper` lies over `lower`.
  bool liesOver(const QGraphicsItem& upper, const QGraphicsItem& lower) const;

  // A stack that a run of new views at its end fills up to this many is followed by a new one;
  // one that views put in between grow to twice as many is split in two.
  static constexpr std::size_t kViewsPerStack = 128;

 private:
  // A stack right over `stack` (the lowest when null): the empty one there, or a new one.
  QGraphicsItem& stackAfter(QGraphicsItem* stack);
  // The stacks' places in the band, in their order.
  void spaceStacks();
  // Its views take the z values 0, 1, 2, … in their order.
  static void respace(QGraphicsItem& stack);
  // The upper half of its views go into a new stack right over it.
  void split(QGraphicsItem& stack);
  bool isStack(const QGraphicsItem* item) const;

  QGraphicsScene* scene_;
  double lowest_;
  // Lowest first.
  std::vector<QGraphicsItem*> stacks_;
  NodeBodiesLayer* bodiesLayer_;
};

}  // namespace velmora
