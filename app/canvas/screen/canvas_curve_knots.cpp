#include "app/canvas/screen/canvas_curve_knots.h"

#include <optional>
#include <string>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/painters/curve_edit_handles.h"
#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/pen/curve_knots.h"
#include "app/canvas/pen/pen_points_text.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/core/state_container.h"

namespace velmora {

namespace {

std::string knotDragTransaction(const std::string& nodeId) { return "kurve:" + nodeId; }

std::optional<MindMapNode> heldKnotCurve(StateContainer& container, const std::string& id) {
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (node.id() == id) return node;
  }
  return std::nullopt;
}

}  // namespace

CanvasCurveKnots::CanvasCurveKnots(StateContainer& container, BrainstormCanvasState& state)
    : container_(container), state_(state) {}

bool CanvasCurveKnots::knotUnderPointer(const QPointF& p) const {
  // The knots a press takes are the ones the painter shows.
  const std::optional<CurveEditHandles> knots = curveEditHandles(state_.selectedIds, container_.read(nodesProvider),
                                                                 state_.scale, state_.curveHandleIndices);
  return knots && nearestKnot(knots->points, knots->indices, state_.toCanvas(p), kKnotReach / state_.scale);
}

bool CanvasCurveKnots::hitCurveKnot(const QPointF& p) {
  const std::vector<MindMapNode>& nodes = container_.read(nodesProvider);
  const std::optional<MindMapNode> curve = selectedPenCurve(state_.selectedIds, nodes);
  const std::optional<CurveEditHandles> knots =
      curveEditHandles(state_.selectedIds, nodes, state_.scale, state_.curveHandleIndices);
  if (!curve || !knots) return false;
  const std::optional<std::size_t> knot =
      nearestKnot(knots->points, knots->indices, state_.toCanvas(p), kKnotReach / state_.scale);
  if (!knot) return false;
  const std::string id = curve->id();
  state_.update([&] {
    state_.draggedKnot = knot;
    state_.knotDragNodeId = id;
    state_.knotDragPoints = knots->points;
    state_.curveHandleIndices = knots->indices;
    state_.knotDragActive = true;
  });
  container_.notifier(canvasUndoProvider).beginEdit(knotDragTransaction(id));
  return true;
}

void CanvasCurveKnots::moveKnot(const QPointF& p) {
  if (!state_.knotDragPoints || !state_.curveHandleIndices || !state_.draggedKnot || !state_.knotDragNodeId) return;
  const std::optional<MindMapNode> node = heldKnotCurve(container_, *state_.knotDragNodeId);
  if (!node) return;
  const std::vector<QPointF> points =
      deformAtKnot(*state_.knotDragPoints, *state_.curveHandleIndices, *state_.draggedKnot, state_.toCanvas(p));
  EncodedPenPoints encoded = encodePenPoints(points);
  container_.notifier(nodesProvider)
      .replaceNodesInMemory({node->copyWith({.x = encoded.box.x(),
                                             .y = encoded.box.y(),
                                             .width = penExtent(encoded.box.width()),
                                             .height = penExtent(encoded.box.height()),
                                             .penPoints = std::move(encoded.text)})});
}

void CanvasCurveKnots::finishKnotDrag() {
  if (state_.knotDragNodeId) {
    const std::string id = *state_.knotDragNodeId;
    // The list holds the curve as the drag left it in memory.
    if (const std::optional<MindMapNode> node = heldKnotCurve(container_, id)) {
      container_.notifier(nodesProvider).updateNode(*node);
    }
    container_.notifier(canvasUndoProvider).endEdit(knotDragTransaction(id));
  }
  state_.update([&] {
    state_.draggedKnot.reset();
    state_.knotDragNodeId.reset();
    state_.knotDragPoints.reset();
    state_.curveHandleIndices.reset();
    state_.knotDragActive = false;
  });
}

}  // namespace velmora
