/*
 * Carries out tool actions that span several parts of the canvas: pen mode, node changes and
 * colour previews. Screen state changes run inside state.update(), while stored nodes go through
 * the container's notifiers.
 */
#include "app/canvas/screen/canvas_tool_actions.h"

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/core/state_container.h"
#include "app/model/presence/presence_sender.h"

namespace velmora {

void updatePenPointer(BrainstormCanvasState& state) {
  if (state.pen().active()) {
    state.pen().pointer().set(state.toCanvas(state.pointer().last()));
  } else {
    state.pen().pointer().set(std::nullopt);
  }
}

void togglePenMode(BrainstormCanvasState& state) {
  state.update([&] {
    state.pen().setActive(!state.pen().active());
    // Must follow setActive, since it reads the new mode to set or clear the point.
    updatePenPointer(state);
    if (!state.pen().active()) state.pen().setErasing(false);
  });
}

void applyToSelection(StateContainer& container, const std::vector<MindMapNode>& nodes,
                      const std::function<MindMapNode(const MindMapNode&)>& change) {
  // Taken before the nodes change, so that undo returns to the state before them.
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  MindMapNodesNotifier& holder = container.notifier(nodesProvider);
  std::vector<MindMapNode> changed;
  changed.reserve(nodes.size());
  for (const MindMapNode& node : nodes) changed.push_back(change(node));
  holder.updateNodes(changed);
}

void previewColor(StateContainer& container, BrainstormCanvasState& state, const std::optional<ColorPreview>& preview) {
  // An unchanged preview stops here, so repeated calls neither update the views nor send another
  // draft.
  if (!state.isShown() || preview == state.selection().colorPreview()) return;
  state.update([&] { state.selection().previewColor(preview); });
  if (state.selection().ids().size() != 1) return;
  ItemDraft draft{.itemId = *state.selection().ids().begin()};
  // A fill preview with index 3 sets fillColorIndex to 3; without a preview neither colour is set
  // here.
  if (preview) (preview->fill ? draft.fillColorIndex : draft.colorIndex) = preview->colorIndex;
  presenceSender(container).sendItemDraft(draft);
}

}  // namespace velmora
