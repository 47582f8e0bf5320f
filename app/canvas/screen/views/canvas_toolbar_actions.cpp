/*
 * Builds the toolbar's inputs as a snapshot: flags and zoom are read once, during the call, while
 * the operations are closures that look up what they need when they run. A changed flag therefore
 * shows only after the inputs are built again. The closures hold references, so the container, the
 * page and its state must outlive them.
 */
#include "app/canvas/screen/views/canvas_toolbar_actions.h"

#include <optional>
#include <string>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/canvas/screen/canvas_layout_runs.h"
#include "app/canvas/screen/canvas_tool_actions.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/data/providers/selection_providers.h"

namespace velmora {

CanvasToolbar::Inputs canvasToolbarInputs(StateContainer& container, BrainstormCanvas& page) {
  BrainstormCanvasState& state = page.state();
  const std::optional<std::string> brainstormId = container.read(selectedBrainstormIdProvider);
  const CanvasUndoHistory& history = container.notifier(canvasUndoProvider);
  // The brainstorm is read again at the click, since another may be selected by then; with none
  // selected the click does nothing. Only the pointer `actionId` is kept, so pass string literals.
  const auto command = [&container, &page](const char* actionId) {
    return [&container, &page, actionId] {
      const std::optional<std::string> shown = container.read(selectedBrainstormIdProvider);
      if (shown) page.keyHandler().runCanvasCommand(actionId, *shown);
    };
  };
  return CanvasToolbar::Inputs{
      .undo = command("brainstorm.undo"),
      .redo = command("brainstorm.redo"),
      .canUndo = history.canUndo(brainstormId),
      .canRedo = history.canRedo(brainstormId),
      .zoom = state.view().scale(),
      .zoomOut = [&state] { state.zoomBySteps(-0.1); },
      .zoomIn = [&state] { state.zoomBySteps(0.1); },
      .resetZoom = [&state] { state.update([&] { state.view().setScale(1.0); }); },
      .fitToView = [&page] { page.state().zoomToFit(page.displayedNodes()); },
      .resetView =
          [&state] {
            // Unlike resetZoom, this sets the offset too: scale 1.5 with offset (40, 20) becomes
            // 1.0 with (0, 0).
            state.update([&] {
              state.view().setScale(1.0);
              state.view().setOffset(QPointF(0, 0));
            });
          },
      .penOn = state.pen().active(),
      .togglePen = [&state] { togglePenMode(state); },
      .spreading = state.layoutRun().running(),
      .spread = [&container, &page] { spreadNodes(container, page.state(), page.displayedNodes()); },
      .hasSelection = !state.selection().ids().empty(),
      .tidy = [&container, &page] { tidySelection(container, page.state(), page.displayedNodes()); },
      .optimize = [&container, &page] { optimizeConnections(container, page.state(), page.displayedNodes()); },
  };
}

}  // namespace velmora
