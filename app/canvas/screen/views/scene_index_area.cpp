#include "app/canvas/screen/views/scene_index_area.h"

#include <algorithm>

#include <QGraphicsScene>

namespace velmora {

namespace {
// Room around the nodes: a node dragged or added a little outside stays inside.
constexpr double kLeastRoom = 2048;
}  // namespace

void SceneIndexArea::cover(const QRectF& content) {
  const QRectF nodes = content.isValid() ? content : QRectF(0, 0, 1, 1);
  const bool inside = area_.contains(nodes);
  // Far larger than the nodes: the cells would hold many nodes each again.
  const bool loose = area_.width() * area_.height() > 16 * (nodes.width() + 2 * kLeastRoom) * (nodes.height() + 2 * kLeastRoom);
  if (inside && !loose) return;
  const double roomX = std::max(kLeastRoom, nodes.width() / 4);
  const double roomY = std::max(kLeastRoom, nodes.height() / 4);
  area_ = nodes.adjusted(-roomX, -roomY, roomX, roomY);
  scene_->setSceneRect(area_);
}

}  // namespace velmora
