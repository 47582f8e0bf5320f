#pragma once

#include <cstddef>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace velmora {

class NodeBodiesLayer;

// The node views stand in stacks of a fixed size, in list order: the first stack holds the first
// nodes and lies lowest, and inside a stack each view lies over those before it, so the nodes
// overlap in list order as they would side by side. The scene walks every item at its top level
// on each repaint to find what changed; a stack that holds no change it passes over whole, so a
// frame of a canvas of thousands of nodes looks at a few dozen stacks and the views of one.
// Under all stacks lies the layer that paints the bodies the views hand over far out.
class NodeStacks {
 public:
  // The layer and the stacks take the z band from `lowest` up to `lowest + 1`.
  NodeStacks(QGraphicsScene& scene, double lowest);

  // Puts the view where the node at `position` of the list stands (into the scene, when it is
  // not there yet).
  void place(QGraphicsItem& view, std::size_t position);
  // The stacks for a list of `count` nodes: each has its place in the band.
  void fit(std::size_t count);

  static constexpr std::size_t kViewsPerStack = 128;

 private:
  QGraphicsItem& stack(std::size_t index);

  QGraphicsScene* scene_;
  double lowest_;
  NodeBodiesLayer* bodiesLayer_;
  std::vector<QGraphicsItem*> stacks_;
};

}  // namespace velmora
