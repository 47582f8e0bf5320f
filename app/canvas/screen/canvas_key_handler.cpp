/*
 * Translates key presses on the canvas into commands on the node list, the selection, the view and
 * the layout runs. handle first asks matchShortcut for an action id and passes it to
 * runCanvasCommand, and only then looks at Delete, Backspace and Escape. Releases matter solely
 * for ending a zoom that a held key keeps going. Commands that change nodes go through the
 * notifiers, while selection and view changes are made inside state_.update.
 */
#include "app/canvas/screen/canvas_key_handler.h"

#include <set>
#include <string_view>
#include <unordered_set>

#include "app/canvas/screen/canvas_clipboard.h"

#include <vector>

#include <QKeyEvent>

#include "app/canvas/layout/fit_text.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_layout_runs.h"
#include "app/canvas/screen/canvas_tool_actions.h"
#include "app/core/state_container.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/qt_key_events.h"
#include "app/model/presence/presence_sender.h"

namespace velmora {

namespace {

// The brainstorm's nodes as stored, without other members' drafts.
std::vector<MindMapNode> storedNodesOfBrainstorm(StateContainer& container, const std::string& brainstormId) {
  // Returns copies in list order, so a command keeps its own list while the notifier's nodes
  // change.
  std::vector<MindMapNode> nodes;
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (node.mindmapId() == brainstormId) nodes.push_back(node);
  }
  return nodes;
}

}  // namespace

CanvasKeyHandler::CanvasKeyHandler(StateContainer& container, BrainstormCanvasState& state,
                                   CanvasConnections& connections, AddNodeAt addNodeAt)
    : container_(container), state_(state), connections_(connections), addNodeAt_(std::move(addNodeAt)) {}

void CanvasKeyHandler::handle(const QKeyEvent& event, bool down) {
  // A held key repeats as presses and releases; neither counts.
  if (event.isAutoRepeat()) return;
  // The physical key identifies the zoom key on release, because the character a key yields can
  // change with the modifiers held.
  const std::int64_t physical = shortcutKeyEventOf(event).physicalKey;
  if (!down) {
    // Only the key that started the zoom stops it; releasing another key leaves it running. This
    // comes before the brainstorm check, so the zoom also ends when no brainstorm is selected any
    // more.
    if (state_.keys().zoomKey() && *state_.keys().zoomKey() == physical) state_.stopZoomRepeat();
    return;
  }
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!brainstormId) return;
  const bool editing = state_.isEditingText();
  if (!editing) {
    // A matched shortcut ends the handling, so a binding on Delete, Backspace or Escape wins over
    // the fixed meaning below.
    if (const std::optional<std::string> action = matchShortcut(container_, ShortcutScope::brainstorm, event)) {
      runCanvasCommand(*action, *brainstormId);
      return;
    }
  }
  if (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) {
    // While text is edited these keys must not remove the node or connection behind the editor.
    if (editing) return;
    if (state_.connectionSelection().selected()) {
      connections_.deleteSelectedConnection();
    } else if (!state_.selection().ids().empty()) {
      deleteSelectedNodes();
    }
    return;
  }
  if (event.key() == Qt::Key_Escape) escape();
}

// Abandons every gesture and mode listed here in a single state update: selections, link drag,
// marquee, pen, stroke, erasing and recognition. The empty marquee is then sent through presence
// as well, since the local state change does not do that here.
void CanvasKeyHandler::escape() {
  state_.update([&] {
    state_.selection().clearNodes();
    state_.connectionSelection().clear();
    state_.linkDrag().clear();
    state_.marquee().finish();
    state_.pen().setActive(false);
    updatePenPointer(state_);
    state_.stroke().end();
    state_.pen().setErasing(false);
    state_.recognition().clear();
  });
  presenceSender(container_).sendMarquee(std::nullopt);
}

void CanvasKeyHandler::runCanvasCommand(const std::string& actionId, const std::string& brainstormId) {
  const std::vector<MindMapNode> nodes = storedNodesOfBrainstorm(container_, brainstormId);
  // Undo and redo can remove nodes or connections that are selected, so both selections are
  // emptied, but only if a step was really restored.
  auto afterUndoStep = [this](bool restored) {
    if (!restored) return;
    state_.update([&] {
      state_.selection().clearNodes();
      state_.connectionSelection().clear();
    });
  };
  if (actionId == "brainstorm.addNode") {
    // No point is passed, which leaves the choice of position to the page's command.
    if (addNodeAt_) addNodeAt_(std::nullopt);
  } else if (actionId == "brainstorm.selectAll") {
    // Takes the nodes of this brainstorm only; a selected connection is dropped in the same
    // update.
    std::set<std::string> all;
    for (const MindMapNode& node : nodes) all.insert(node.id());
    state_.update([&] {
      state_.selection().select(std::move(all));
      state_.connectionSelection().clear();
    });
  } else if (actionId == "brainstorm.undo") {
    afterUndoStep(container_.notifier(nodesProvider).undoCanvas());
  } else if (actionId == "brainstorm.redo") {
    afterUndoStep(container_.notifier(nodesProvider).redoCanvas());
  } else if (actionId == "brainstorm.zoomOut" || actionId == "brainstorm.zoomIn") {
    // The zoom repeats until handle sees the release of this key. An action for which zoomKeyOf
    // finds no key starts nothing.
    if (const std::optional<std::int64_t> key = state_.zoomKeyOf(actionId)) {
      state_.startZoomKey(*key, actionId == "brainstorm.zoomIn" ? 1 : -1);
    }
  } else if (actionId == "brainstorm.zoomReset") {
    // Changes the zoom only by this call, whereas "brainstorm.resetView" sets the scale to 1 and
    // the offset to (0, 0) together.
    state_.setZoom(true, 1.0);
  } else if (actionId == "brainstorm.fit") {
    state_.zoomToFit(nodes);
  } else if (actionId == "brainstorm.copy") {
    if (clipboard_ && !state_.selection().ids().empty()) clipboard_->copySelection();
  } else if (actionId == "brainstorm.paste") {
    if (clipboard_) clipboard_->pasteClipboard();
  } else if (actionId == "brainstorm.duplicate") {
    if (clipboard_) clipboard_->duplicateSelection();
  } else if (actionId == "brainstorm.resetView") {
    state_.update([&] {
      state_.view().setScale(1.0);
      state_.view().setOffset(QPointF(0, 0));
    });
  } else if (actionId == "brainstorm.fitText") {
    fitTextToSelection(container_, state_.selection().ids());
  } else if (actionId == "brainstorm.spread") {
    spreadNodes(container_, state_, nodes);
  } else if (actionId == "brainstorm.tidy") {
    tidySelection(container_, state_, nodes);
  } else if (actionId == "brainstorm.optimizeConnections") {
    optimizeConnections(container_, state_, nodes);
  }
  // "brainstorm.aiSummarize" and "brainstorm.aiSettings" do nothing here.
}

void CanvasKeyHandler::deleteSelectedNodes() {
  if (state_.selection().ids().empty()) return;
  // The snapshot precedes the deletion, so undo can bring the nodes back.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  // The views borrow id text from the node list, so they are used up before deleteNodes changes
  // that list.
  std::unordered_set<std::string_view> inBrainstorm;
  for (const MindMapNode& node : container_.read(nodesProvider)) {
    if (brainstormId && node.mindmapId() == *brainstormId) inBrainstorm.insert(node.id());
  }
  std::vector<std::string> shown;
  for (const std::string& id : state_.selection().ids()) {
    // With a and b selected and b in another brainstorm, only a is deleted, yet both leave the
    // selection below.
    if (inBrainstorm.contains(id)) shown.push_back(id);
  }
  container_.notifier(nodesProvider).deleteNodes(shown);
  state_.update([&] { state_.selection().clearNodes(); });
}

}  // namespace velmora
