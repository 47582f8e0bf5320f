/*
 * Keeps the starting nodes until release moves them out; a second release returns none and marks
 * no change.
 */
#include "app/canvas/screen/multi_transform_snapshot.h"

#include <utility>

namespace velmora {

void MultiTransformSnapshot::take(std::vector<MindMapNode> nodes) {
  nodes_ = std::move(nodes);
  markChanged();
}

std::optional<std::vector<MindMapNode>> MultiTransformSnapshot::release() {
  if (nodes_) markChanged();
  return std::exchange(nodes_, std::nullopt);
}

}  // namespace velmora
