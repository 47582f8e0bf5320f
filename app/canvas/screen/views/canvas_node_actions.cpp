/*
 * Builds the set of callbacks through which one node's view reports what the user does. Finished
 * changes go to the node holder, with an undo snapshot taken first for those the user makes. While
 * a drag or rotation is still under way, only drafts go out through the presence sender, and live
 * boxes are kept in the canvas state. The callbacks keep the node's id rather than the node, so a
 * write that builds on the node starts from the one held at that moment and is dropped if the node
 * is gone.
 */
#include "app/canvas/screen/views/canvas_node_actions.h"

#include <QGuiApplication>
#include <QTimer>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_clipboard.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/slash_commands.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/core/state_container.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/interfaces/node_image_transfer.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {

CanvasNodeActions::CanvasNodeActions(StateContainer& container, BrainstormCanvasState& state, QWidget& page,
                                     Parts parts)
    : container_(container), state_(state), page_(page), parts_(std::move(parts)) {}

// Returns a copy, so a caller can go on using the node while its own write changes the holder's
// list.
std::optional<MindMapNode> CanvasNodeActions::heldNode(const std::string& id) const {
  for (const MindMapNode& node : container_.read(nodesProvider)) {
    if (node.id() == id) return node;
  }
  return std::nullopt;
}

// Asks for the edit right, not for the outcome of the write, so it belongs after the write: the
// view then falls back to what the holder really has.
void CanvasNodeActions::showStoredIfRefused(const std::string& id) {
  if (state_.readCanEdit()) return;
  if (NodeView* view = parts_.nodeView(id)) view->showStoredNode();
}

// The callbacks capture this object and a copy of the id, so the object must outlive the views
// that hold them.
NodeViewCallbacks CanvasNodeActions::callbacksFor(const std::string& id) {
  NodeViewCallbacks callbacks;
  callbacks.fetchImage = [this](const std::string& reference, std::function<void(std::optional<QString>)> done) {
    nodeImageTransfer(container_).download(reference, std::move(done));
  };
  addSelection(callbacks, id);
  addGeometry(callbacks, id);
  addLiveDrafts(callbacks, id);
  addText(callbacks, id);
  return callbacks;
}

void CanvasNodeActions::addSelection(NodeViewCallbacks& callbacks, const std::string& id) {
  callbacks.onSelect = [this, id] {
    parts_.view.setFocus(Qt::OtherFocusReason);
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // Both selections change inside one update, so picking a node, with or without Shift, also
    // lets go of any selected connection.
    state_.update([&] {
      if (shift) {
        state_.selection().toggle(id);
      } else {
        state_.selection().select({id});
      }
      state_.connectionSelection().clear();
    });
  };
  callbacks.onCopyDrop = [this, id](double x, double y) {
    if (const std::optional<MindMapNode> node = heldNode(id)) parts_.clipboard.duplicateNodeAt(*node, x, y);
  };
  callbacks.onAnchorPressed = [this, id](ConnectionSide side) { parts_.connections.onAnchorPressed(id, side); };
  callbacks.onAnchorDrop = [this, id](ConnectionSide side) { parts_.connections.onAnchorDrop(id, side); };
}

void CanvasNodeActions::addGeometry(NodeViewCallbacks& callbacks, const std::string& id) {
  // The holders are looked up on each call instead of being kept as references in the callbacks.
  auto nodes = [this]() -> MindMapNodesNotifier& { return container_.notifier(nodesProvider); };
  auto undo = [this]() -> CanvasUndoHistory& { return container_.notifier(canvasUndoProvider); };
  callbacks.onMoved = [this, id, nodes, undo](double x, double y) {
    // The snapshot comes before the write, so that undo leads back to the place before the move.
    undo().pushUndoSnapshot();
    nodes().moveNode(id, x, y);
    showStoredIfRefused(id);
  };
  callbacks.onResized = [this, id, nodes, undo](double width, double height) {
    undo().pushUndoSnapshot();
    if (const std::optional<MindMapNode> node = heldNode(id)) {
      nodes().updateNode(node->copyWith({.width = width, .height = height}));
    }
    showStoredIfRefused(id);
  };
  // Takes no undo snapshot, unlike onResized: a size the view reports this way is not a step of
  // its own to undo.
  callbacks.onAutoSize = [this, id, nodes](double width, double height) {
    if (const std::optional<MindMapNode> node = heldNode(id)) {
      nodes().updateNode(node->copyWith({.width = width, .height = height}));
    }
  };
  // Start and end must build the same key. The prefix keeps a node's gesture apart from its text
  // edit, which uses "edit:" with the same id. Snapshots pushed while the edit is open add no
  // further step, so a whole gesture is undone at once.
  callbacks.onGestureStart = [id, undo] { undo().beginEdit("gesture:" + id); };
  callbacks.onGestureEnd = [id, undo] { undo().endEdit("gesture:" + id); };
  callbacks.onRotated = [this, id, nodes, undo](double angle) {
    undo().pushUndoSnapshot();
    if (const std::optional<MindMapNode> node = heldNode(id)) nodes().updateNode(node->copyWith({.rotation = angle}));
    showStoredIfRefused(id);
  };
}

void CanvasNodeActions::addLiveDrafts(NodeViewCallbacks& callbacks, const std::string& id) {
  auto senders = [this]() -> PresenceSender& { return presenceSender(container_); };
  callbacks.onLiveRect = [this, id, senders](const NodeBox& box) {
    // Changed as a copy and set as a whole, so the boxes of other nodes dragged along stay in the
    // map.
    std::map<std::string, NodeBox> live = state_.pointer().liveNodeRects().value();
    live[id] = box;
    state_.pointer().liveNodeRects().set(std::move(live));
    senders().sendItemDraft(ItemDraft{.itemId = id, .x = box.x, .y = box.y, .width = box.width, .height = box.height});
  };
  callbacks.onLiveEnd = [this, id, senders] {
    // Sent before the check below, since a rotation sends drafts without ever entering a box in
    // the live map.
    senders().sendItemDraft(ItemDraft{.itemId = id});
    if (state_.pointer().liveNodeRects().value().contains(id)) {
      std::map<std::string, NodeBox> live = state_.pointer().liveNodeRects().value();
      live.erase(id);
      // Read before the map is moved away. With a and b dragged together, the end of a leaves b
      // and runs no update; the end of b empties the map and does.
      const bool gesturesOver = live.empty();
      state_.pointer().liveNodeRects().set(std::move(live));
      // The holder stores synchronously, so the rebuild of the drop ran while the box was still
      // live; the members must hear that the drag is over.
      if (gesturesOver) state_.update([] {});
    }
  };
  callbacks.onLiveRotation = [id, senders](std::optional<double> angle) {
    senders().sendItemDraft(ItemDraft{.itemId = id, .rotation = angle});
  };
}

void CanvasNodeActions::addText(NodeViewCallbacks& callbacks, const std::string& id) {
  auto nodes = [this]() -> MindMapNodesNotifier& { return container_.notifier(nodesProvider); };
  auto undo = [this]() -> CanvasUndoHistory& { return container_.notifier(canvasUndoProvider); };
  callbacks.onLabelChanged = [this, id, nodes, undo](const std::string& label) {
    undo().pushUndoSnapshot();
    if (const std::optional<MindMapNode> node = heldNode(id)) {
      saveOrTell(&page_, "The node's text", [&] { nodes().updateNode(node->copyWith({.label = label})); });
    }
  };
  callbacks.onTextCommand = [this, id](const std::string& text) {
    return parts_.slashCommands.runSlashCommand(id, text);
  };
  callbacks.onEditDone = [this, id] {
    // The request may by now name another node, whose editing must not be cancelled by this one
    // finishing.
    if (state_.selection().editRequest() != id) return;
    state_.update([&] { state_.selection().clearEditRequest(); });
  };
  callbacks.onEditingChanged = [this, id, undo](bool editing) {
    if (editing) {
      undo().beginEdit("edit:" + id);
    } else {
      // Later: a label change reported by the same event must still fall inside the edit.
      QTimer::singleShot(0, &page_, [id, undo] { undo().endEdit("edit:" + id); });
    }
    // Changes no state itself; the empty update is there to let the canvas follow the start or end
    // of editing.
    state_.update([] {});
  };
}

}  // namespace velmora
