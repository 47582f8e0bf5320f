#include "app/canvas/panels/quick_style_placement.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr double kQuickStyleGapCanvas = 24;
constexpr double kQuickStyleGapView = 8;
}  // namespace

std::optional<QuickStylePlacement> placeQuickStyleBar(const std::vector<MindMapNode>& selected, double scale,
                                                      QPointF viewOffset) {
  if (selected.empty()) return std::nullopt;
  double left = selected.front().x();
  double top = selected.front().y();
  double right = left + selected.front().width();
  double bottom = top + selected.front().height();
  for (const MindMapNode& node : selected) {
    left = std::min(left, node.x());
    top = std::min(top, node.y());
    right = std::max(right, node.x() + node.width());
    bottom = std::max(bottom, node.y() + node.height());
  }
  const double centreX = (left + right) / 2 * scale + viewOffset.x();
  const double above = scale * (top - kQuickStyleGapCanvas) + viewOffset.y() - kQuickStyleGapView;
  if (above >= kQuickStyleRoomAbove) return QuickStylePlacement{{centreX, above}, false};
  return QuickStylePlacement{
      {centreX, (bottom + kQuickStyleGapCanvas) * scale + viewOffset.y() + kQuickStyleGapView}, true};
}

}  // namespace velmora
