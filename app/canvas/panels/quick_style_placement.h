#pragma once

#include <QPointF>
#include <optional>
#include <vector>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// Where the quick style bar stands: above the selected nodes when there is room for it and its
// picker between them and the view's top, else below them. `anchor` is the view point of the
// bar's bottom centre (above) or top centre (below).
struct QuickStylePlacement {
  QPointF anchor;
  bool below = false;
  friend bool operator==(const QuickStylePlacement&, const QuickStylePlacement&) = default;
};

// Room the bar and an opened picker need above the selection, in view pixels.
inline constexpr double kQuickStyleRoomAbove = 330;

// None without nodes. Rotation is ignored: the unrotated boxes decide.
std::optional<QuickStylePlacement> placeQuickStyleBar(const std::vector<MindMapNode>& selected, double scale,
                                                      QPointF viewOffset);

}  // namespace velmora
