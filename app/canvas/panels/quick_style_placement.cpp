/*
 * Turns the selection's bounding box into a view point for the bar, choosing the side by the room
 * above.
 */
#include "app/canvas/panels/quick_style_placement.h"

#include "app/canvas/nodes/nodes_bounds.h"

namespace velmora {

namespace {
// This gap grows with the zoom, the next one does not. At scale 1 and no offset, a box top of 400
// gives 400 - 24 - 8 = 368, enough for above; 300 gives 268, so the bar goes below.
constexpr double kQuickStyleGapCanvas = 24;
constexpr double kQuickStyleGapView = 8;
}  // namespace

std::optional<QuickStylePlacement> placeQuickStyleBar(const std::vector<MindMapNode>& selected, double scale,
                                                      QPointF viewOffset) {
  if (selected.empty()) return std::nullopt;
  const QRectF box = nodesBounds(selected);
  const double centreX = box.center().x() * scale + viewOffset.x();
  const double above = scale * (box.top() - kQuickStyleGapCanvas) + viewOffset.y() - kQuickStyleGapView;
  if (above >= kQuickStyleRoomAbove) return QuickStylePlacement{{centreX, above}, false};
  return QuickStylePlacement{
      {centreX, (box.bottom() + kQuickStyleGapCanvas) * scale + viewOffset.y() + kQuickStyleGapView}, true};
}

}  // namespace velmora
