/*
 * Creates and moves pen nodes through the notifiers of the state container. A new stroke is split
 * in two: its bounding box becomes the node's position and size, its points become fractions of
 * that box. A later move therefore changes only x and y and leaves the point text alone. Both
 * writes register with the undo provider before they touch the nodes.
 */
#include "app/canvas/pen/pen_stroke_store.h"

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/pen/pen_points_text.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/usage/usage_counter.h"

namespace velmora {

std::optional<MindMapNode> addPenStroke(StateContainer& container, const RecognizedShape& shape,
                                        std::int64_t colorIndex, double strokeWidth) {
  if (!container.read(canEditProvider) || shape.points.size() < 2) return std::nullopt;
  const std::optional<std::string> brainstormId = container.read(selectedBrainstormIdProvider);
  if (!brainstormId) return std::nullopt;
  // Taken before addNode, so undo returns to the state without the stroke, and after the checks,
  // so a refused stroke leaves no undo step.
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  EncodedPenPoints encoded = encodePenPoints(shape.points);
  MindMapNodesNotifier::NodeOptions options;
  options.shape = "pen";
  options.size = stiftFormName(shape.kind);
  // The same penExtent sides that encodePenPoints divides by, so fraction times size gives back
  // the offset within the box, even for a flat stroke.
  options.width = penExtent(encoded.box.width());
  options.height = penExtent(encoded.box.height());
  options.penPoints = std::move(encoded.text);
  options.strokeWidth = strokeWidth;
  const MindMapNode node = container.notifier(nodesProvider)
                               .addNode(colorIndex, "", *brainstormId, encoded.box.x(), encoded.box.y(), options);
  trackUsage(container, "action.pen_draw");
  return node;
}

std::string strokeMoveTransaction(const std::string& nodeId) { return "strich:" + nodeId; }

bool movePenStroke(StateContainer& container, const std::string& nodeId, const QPointF& delta) {
  std::optional<MindMapNode> node;
  for (const MindMapNode& held : container.read(nodesProvider)) {
    if (held.id() == nodeId) {
      node = held;
      break;
    }
  }
  if (!node) return false;
  container.notifier(canvasUndoProvider).beginEdit(strokeMoveTransaction(nodeId));
  // The delta is added to the position stored now, so successive calls add up: from x = 100,
  // deltas of 5 and 3 end at 108. Pass the step since the last call, not the distance from the
  // drag's start.
  container.notifier(nodesProvider).updateNode(node->copyWith({.x = node->x() + delta.x(), .y = node->y() + delta.y()}));
  return true;
}

}  // namespace velmora
