/*
 * Moves and scales the selected nodes as one group, and decides when their frame shows and which
 * screen points it covers. startMultiTransform opens the undo edit and stores a snapshot, each
 * step computes new nodes from that snapshot and replaces them in memory, and endMultiTransform
 * stores the result and closes the edit. A step without a snapshot does nothing, so the start must
 * come first.
 */
#include "app/canvas/screen/multi_transform.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/painters/curve_edit_handles.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/core/state_container.h"

namespace velmora {

namespace {
constexpr char kMultiTransaction[] = "multi";
}  // namespace

std::vector<MindMapNode> selectedNodes(StateContainer& container, const BrainstormCanvasState& state) {
  std::vector<MindMapNode> nodes;
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (state.selection().ids().contains(node.id())) nodes.push_back(node);
  }
  return nodes;
}

bool selectionIsAllPen(StateContainer& container, const BrainstormCanvasState& state) {
  const std::vector<MindMapNode> nodes = selectedNodes(container, state);
  return !nodes.empty() &&
         std::all_of(nodes.begin(), nodes.end(), [](const MindMapNode& node) { return node.shape() == "pen"; });
}

bool selectionFrameShown(StateContainer& container, const BrainstormCanvasState& state) {
  if (state.selection().ids().size() > 1) return true;
  return selectionIsAllPen(container, state) &&
         !selectedPenCurve(state.selection().ids(), container.read(nodesProvider));
}

bool selectionFrameCovers(StateContainer& container, const BrainstormCanvasState& state, const QPointF& screenPoint) {
  if (!selectionFrameShown(container, state)) return false;
  const QRectF box = nodesBounds(selectedNodes(container, state));
  // Without this return a null box would still grow to a hit area of 28 by 28 px below.
  if (box.isNull()) return false;
  // The 8 px margin and the handles reaching 6 px beyond it.
  const CanvasViewport& view = state.view();
  const QRectF onScreen(box.topLeft() * view.scale() + view.offset(), box.size() * view.scale());
  // Added after the scaling, so the margin is the same at every zoom: a box 100 px wide on screen
  // is hit across 128 px.
  return onScreen.adjusted(-14, -14, 14, 14).contains(screenPoint);
}

std::vector<MindMapNode> scaledAboutCentre(const std::vector<MindMapNode>& nodes, double factor) {
  if (nodes.empty()) return {};
  const QPointF centre = nodesBounds(nodes).center();
  const double cx = centre.x();
  const double cy = centre.y();
  const double s = std::clamp(factor, 0.2, 5.0);
  std::vector<MindMapNode> scaled;
  scaled.reserve(nodes.size());
  for (const MindMapNode& node : nodes) {
    const bool pen = node.shape() == "pen";
    // With the centre at x 100 and factor 2, a node at x 60 that is 50 wide goes to 100 + (60 -
    // 100) * 2 = 20 and becomes 100 wide. A size that hits its limit does not alter the position.
    scaled.push_back(node.copyWith({.x = cx + (node.x() - cx) * s,
                                    .y = cy + (node.y() - cy) * s,
                                    .width = std::clamp(node.width() * s, pen ? 1.0 : 40.0, 800.0),
                                    .height = std::clamp(node.height() * s, pen ? 1.0 : 30.0, 600.0)}));
  }
  return scaled;
}

MultiTransform::MultiTransform(StateContainer& container, BrainstormCanvasState& state)
    : container_(container), state_(state) {}

void MultiTransform::startMultiTransform() {
  container_.notifier(canvasUndoProvider).beginEdit(kMultiTransaction);
  state_.multiTransform().take(selectedNodes(container_, state_));
}

void MultiTransform::moveMultiTransform(const QPointF& delta) {
  if (!state_.multiTransform().nodes()) return;
  // Nodes are placed in canvas units: at scale 2, a drag of 30 screen pixels moves them by 15.
  const QPointF d = delta / state_.view().scale();
  std::vector<MindMapNode> moved;
  for (const MindMapNode& node : *state_.multiTransform().nodes()) {
    moved.push_back(node.copyWith({.x = node.x() + d.x(), .y = node.y() + d.y()}));
  }
  container_.notifier(nodesProvider).replaceNodesInMemory(moved);
}

void MultiTransform::scaleMultiTransform(double factor) {
  if (!state_.multiTransform().nodes() || state_.multiTransform().nodes()->empty()) return;
  container_.notifier(nodesProvider).replaceNodesInMemory(scaledAboutCentre(*state_.multiTransform().nodes(), factor));
}

void MultiTransform::endMultiTransform() {
  const std::optional<std::vector<MindMapNode>> snapshot = state_.multiTransform().release();
  if (snapshot) {
    MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
    std::unordered_set<std::string_view> taken;
    for (const MindMapNode& node : *snapshot) taken.insert(node.id());
    std::vector<MindMapNode> changed;
    // The snapshot gives only the ids. The values stored are the current ones, which the steps
    // changed in memory, and a node that has left the list meanwhile is not brought back.
    for (const MindMapNode& node : nodes.state()) {
      if (taken.contains(node.id())) changed.push_back(node);
    }
    nodes.updateNodes(changed);
  }
  container_.notifier(canvasUndoProvider).endEdit(kMultiTransaction);
}

}  // namespace velmora
