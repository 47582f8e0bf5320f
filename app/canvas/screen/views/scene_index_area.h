#pragma once

#include <QRectF>

class QGraphicsScene;

namespace velmora {

// Keeps the area the scene's item index divides close to where the nodes are. The index splits
// the scene's rectangle into a fixed number of cells by the item count; the painter layers span
// the whole reachable canvas, so without this the scene's rectangle is that canvas and a map of
// thousands of nodes falls into one or two cells: every paint and every move of a node then
// walks all of them.
class SceneIndexArea {
 public:
  explicit SceneIndexArea(QGraphicsScene& scene) : scene_(&scene) {}

  // The nodes now cover `content` (canvas units): the area grows, with room to spare, when they
  // reach past it, and shrinks when they fill a small part of it. Changing it rebuilds the index,
  // so small changes leave it as it is.
  void cover(const QRectF& content);

 private:
  QGraphicsScene* scene_;
  QRectF area_;
};

}  // namespace velmora
