/*
 * Finds the knot of the selected pen curve nearest to the pointer and carries its drag from press
 * to release. hitCurveKnot records the knot, curve id, points and handle indices in the state's
 * knotDrag and opens an undo edit. moveKnot works from that record, and finishKnotDrag writes the
 * result with updateNode and closes the edit. The edit is keyed by the curve's id, so press and
 * release must build the key from the same id.
 */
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
  const std::optional<CurveEditHandles> knots =
      curveEditHandles(state_.selection().ids(), container_.read(nodesProvider), state_.view().scale(),
                       state_.knotDrag().handleIndices());
  // The reach is divided by the scale because the points are in canvas units: 12 pixels are 6
  // units at scale 2 and 24 units at scale 0.5.
  return knots && nearestKnot(knots->points, knots->indices, state_.toCanvas(p), kKnotReach / state_.view().scale());
}

bool CanvasCurveKnots::hitCurveKnot(const QPointF& p) {
  const std::vector<MindMapNode>& nodes = container_.read(nodesProvider);
  const std::optional<MindMapNode> curve = selectedPenCurve(state_.selection().ids(), nodes);
  const std::optional<CurveEditHandles> knots =
      curveEditHandles(state_.selection().ids(), nodes, state_.view().scale(), state_.knotDrag().handleIndices());
  if (!curve || !knots) return false;
  const std::optional<std::size_t> knot =
      nearestKnot(knots->points, knots->indices, state_.toCanvas(p), kKnotReach / state_.view().scale());
  if (!knot) return false;
  const std::string id = curve->id();
  state_.update([&] { state_.knotDrag().begin(*knot, id, knots->points, knots->indices); });
  container_.notifier(canvasUndoProvider).beginEdit(knotDragTransaction(id));
  return true;
}

void CanvasCurveKnots::moveKnot(const QPointF& p) {
  const CurveKnotDrag& drag = state_.knotDrag();
  // A move without a complete record from hitCurveKnot changes nothing.
  if (!drag.points() || !drag.handleIndices() || !drag.knot() || !drag.nodeId()) return;
  const std::optional<MindMapNode> node = heldKnotCurve(container_, *drag.nodeId());
  // The curve can leave the node list during the drag; then there is nothing to reshape.
  if (!node) return;
  // The pointer goes in as an absolute canvas position, not as a step since the last move.
  const std::vector<QPointF> points = deformAtKnot(*drag.points(), *drag.handleIndices(), *drag.knot(), state_.toCanvas(p));
  EncodedPenPoints encoded = encodePenPoints(points);
  container_.notifier(nodesProvider)
      .replaceNodesInMemory({node->copyWith({.x = encoded.box.x(),
                                             .y = encoded.box.y(),
                                             .width = penExtent(encoded.box.width()),
                                             .height = penExtent(encoded.box.height()),
                                             .penPoints = std::move(encoded.text)})});
}

void CanvasCurveKnots::finishKnotDrag() {
  if (state_.knotDrag().nodeId()) {
    const std::string id = *state_.knotDrag().nodeId();
    // The list holds the curve as the drag left it in memory.
    if (const std::optional<MindMapNode> node = heldKnotCurve(container_, id)) {
      // Stored before endEdit, so that the write falls inside the transaction opened at the press.
      container_.notifier(nodesProvider).updateNode(*node);
    }
    // Reached even when the curve is gone, so the edit from the press does not stay open.
    container_.notifier(canvasUndoProvider).endEdit(knotDragTransaction(id));
  }
  state_.update([&] {
    state_.knotDrag().end();
  });
}

}  // namespace velmora
