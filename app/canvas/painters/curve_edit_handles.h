#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointF>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The node when the selection holds exactly one id, the first of `nodes` with it.
std::optional<MindMapNode> singleSelectedNode(const std::set<std::string>& selection,
                                              const std::vector<MindMapNode>& nodes);
// That node when it is a pen stroke of the kind kurve: its points are edited, not framed.
std::optional<MindMapNode> selectedPenCurve(const std::set<std::string>& selection,
                                            const std::vector<MindMapNode>& nodes);

// The points of the selected free curve and the indices of its edit handles.
struct CurveEditHandles {
  std::vector<QPointF> points;
  std::vector<std::size_t> indices;
};
// None without a selected curve of at least three points. `keptIndices`, the handles of a curve
// edit in progress, are used while every one lies on the curve; otherwise about one handle per
// 130 view pixels. The handles drawn and the knots hit are these same points.
std::optional<CurveEditHandles> curveEditHandles(const std::set<std::string>& selection,
                                                 const std::vector<MindMapNode>& nodes, double zoom,
                                                 const std::optional<std::vector<std::size_t>>& keptIndices);
// The handle points in index order; empty without a selected curve.
std::vector<QPointF> handlePointsOf(const std::set<std::string>& selection, const std::vector<MindMapNode>& nodes,
                                    double zoom, const std::optional<std::vector<std::size_t>>& keptIndices);

}  // namespace velmora
