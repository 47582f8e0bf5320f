#pragma once

#include <optional>
#include <vector>

#include "app/canvas/screen/canvas_state_group.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// The selected nodes as a frame move or scale began; held exactly while that transform runs.
class MultiTransformSnapshot : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::optional<std::vector<MindMapNode>>& nodes() const { return nodes_; }
  bool running() const { return nodes_.has_value(); }

  void take(std::vector<MindMapNode> nodes);
  // Ends the transform and hands back the nodes it began with.
  std::optional<std::vector<MindMapNode>> release();

 private:
  std::optional<std::vector<MindMapNode>> nodes_;
};

}  // namespace velmora
