/*
 * Narrows a selection to the one node whose curve can be edited, then picks which of its points
 * carry handles. Each function builds on the one above it, so a condition that fails early comes
 * out as an empty optional, or as an empty list from the last one. Nothing is stored between
 * calls.
 */
#include "app/canvas/painters/curve_edit_handles.h"

#include <algorithm>

#include "app/canvas/painters/pen_geometry.h"

namespace velmora {

std::optional<MindMapNode> singleSelectedNode(const std::set<std::string>& selection,
                                              const std::vector<MindMapNode>& nodes) {
  // This also turns away the empty set, whose begin() must not be dereferenced in the search
  // below.
  if (selection.size() != 1) return std::nullopt;
  const auto found = std::find_if(nodes.begin(), nodes.end(),
                                  [&](const MindMapNode& node) { return node.id() == *selection.begin(); });
  if (found == nodes.end()) return std::nullopt;
  return *found;
}

std::optional<MindMapNode> selectedPenCurve(const std::set<std::string>& selection,
                                            const std::vector<MindMapNode>& nodes) {
  std::optional<MindMapNode> node = singleSelectedNode(selection, nodes);
  if (!node || !isPenNode(*node) || penKindOf(*node) != StiftForm::kurve) return std::nullopt;
  return node;
}

std::optional<CurveEditHandles> curveEditHandles(const std::set<std::string>& selection,
                                                 const std::vector<MindMapNode>& nodes, double zoom,
                                                 const std::optional<std::vector<std::size_t>>& keptIndices) {
  const std::optional<MindMapNode> curve = selectedPenCurve(selection, nodes);
  if (!curve) return std::nullopt;
  CurveEditHandles handles{.points = penStrokePoints(*curve), .indices = {}};
  if (handles.points.size() < 3) return std::nullopt;
  const std::size_t count = handles.points.size();
  // One index past the end drops the whole kept list: with 5 points, {0, 2, 4} is used and {0, 2,
  // 5} is not. An empty kept list passes and gives no handles.
  if (keptIndices && std::all_of(keptIndices->begin(), keptIndices->end(), [&](std::size_t i) { return i < count; })) {
    handles.indices = *keptIndices;
  } else {
    // Dividing by zoom keeps the spacing steady on screen: 65 at zoom 2, 260 at zoom 0.5.
    handles.indices = spacedHandleIndices(handles.points, 130 / zoom);
  }
  return handles;
}

std::vector<QPointF> handlePointsOf(const std::set<std::string>& selection, const std::vector<MindMapNode>& nodes,
                                    double zoom, const std::optional<std::vector<std::size_t>>& keptIndices) {
  std::vector<QPointF> points;
  if (const std::optional<CurveEditHandles> handles = curveEditHandles(selection, nodes, zoom, keptIndices)) {
    for (const std::size_t i : handles->indices) points.push_back(handles->points[i]);
  }
  return points;
}

}  // namespace velmora
