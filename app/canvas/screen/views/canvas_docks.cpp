/*
 * Builds the layers and docks over the canvas and decides on each build which of them to refresh.
 * The constructor makes the stacked overlays first, then the docks, whose callbacks act on the
 * page's state, and last ties four state groups to one flag. refresh joins that flag, changes
 * still pending in those groups, the caller's `contentChanged` and a comparison with the last
 * Shown into one answer: either every dock is refreshed, or only those that depend on where the
 * view is. The state and the container are held by reference, so both must outlive the docks.
 */
#include "app/canvas/screen/views/canvas_docks.h"

#include <initializer_list>

#include <QStackedLayout>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"
#include "app/canvas/screen/views/canvas_file_drop.h"
#include "app/canvas/screen/views/canvas_minimap_dock.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_style_bar_dock.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/drop_overlay.h"
#include "app/canvas/screen/views/empty_canvas_hint.h"
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/core/state_container.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"

namespace velmora {

CanvasDocks::CanvasDocks(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections,
                         QWidget& area, QStackedLayout& areaStack, CanvasView& view, Actions actions)
    : container_(container), state_(state) {
  makeOverlays(area, areaStack, view);
  makeDocks(area, connections, std::move(actions));
  const auto groupChanged = [this] { groupsChanged_ = true; };
  for (CanvasStateGroup* group : std::initializer_list<CanvasStateGroup*>{
           &state_.selection(), &state_.connectionSelection(), &state_.pen(), &state_.layoutRun()}) {
    // groupListener_ is the connection's context object, so Qt drops the connections when it is
    // destroyed and a group that lives longer cannot call into docks that are gone.
    QObject::connect(group, &CanvasStateGroup::changed, groupListener_.get(), groupChanged);
  }
}

// The header only declares most of the held classes. unique_ptr needs them complete to delete
// them, so the destructor has to stand here, after their includes.
CanvasDocks::~CanvasDocks() = default;

void CanvasDocks::makeOverlays(QWidget& area, QStackedLayout& areaStack, CanvasView& view) {
  canvasHint_ = std::make_unique<EmptyCanvasHint>(&area);
  areaStack.addWidget(canvasHint_.get());
  areaStack.addWidget(&view);
  // The raises settle the stacking from the bottom up: the view, the hint, the drop overlay, then
  // the members' cursors. Each raise puts its widget over those before it, so their order matters.
  canvasHint_->raise();
  dropOverlay_ = std::make_unique<DropOverlay>(&area);
  areaStack.addWidget(dropOverlay_.get());
  dropOverlay_->raise();
  dropOverlay_->setVisible(false);
  // Members' pointers come in canvas units; they are drawn over the nodes, below the toolbars.
  peerCursors_ = std::make_unique<PeerCursorOverlay>(
      container_, std::nullopt,
      [this, &view, &area](QPointF p) { return view.viewport()->mapTo(&area, state_.toScreen(p)); }, state_.view().scale(),
      &area);
  areaStack.addWidget(peerCursors_.get());
  peerCursors_->raise();
}

void CanvasDocks::makeDocks(QWidget& area, CanvasConnections& connections, Actions actions) {
  // Over the canvas but under the toolbars and panels made after it.
  peerMarkers_ = std::make_unique<OffscreenPeerMarkers>(
      container_, std::string(), [this](QSizeF size) { return state_.visibleCanvasRect(size); },
      [this](QPointF canvasPoint) { state_.centreViewOn(canvasPoint); }, &area);
  fileDrop_ = std::make_unique<CanvasFileDrop>(
      &area,
      [this](bool over) {
        // The comparison spares an update when the state already holds this value, and a page that
        // is not shown is left untouched.
        if (state_.isShown() && state_.pointer().fileDragOver() != over) {
          state_.update([&] { state_.pointer().setFileDragOver(over); });
        }
      },
      std::move(actions.dropImageFiles));
  toolbarDock_ = std::make_unique<CanvasToolbarDock>(container_, &area, std::move(actions.toolbarInputs));
  minimapDock_ = std::make_unique<CanvasMinimapDock>(&area, [this](QPointF offset) {
    state_.update([&] { state_.view().setOffset(offset); });
  });
  inspectorDock_ = std::make_unique<CanvasInspectorDock>(container_, connections, &area);
  // deleteSelection goes to two docks, so it is passed without a move here and in the next one; a
  // move would leave the second dock an empty function. The other actions have one taker each and
  // are moved.
  styleBarDock_ = std::make_unique<CanvasStyleBarDock>(container_, state_, &area, actions.deleteSelection);
  nodeInspectorDock_ = std::make_unique<CanvasNodeInspectorDock>(container_, &area, actions.deleteSelection,
                                                                 std::move(actions.pickImage));
  // Takes the toolbar dock's pointer, so it has to be made after that dock.
  penToolbarDock_ = std::make_unique<PenToolbarDock>(container_, state_, &area, toolbarDock_.get());
}

// The scale is taken but not the offset: a pan from 0, 0 to 50, 0 leaves two Shown values equal,
// while a zoom from 1 to 1.25 makes them differ. Live boxes count only as present or absent, so
// their moves in between do not refresh the docks.
CanvasDocks::Shown CanvasDocks::shownNow(bool brainstormShown) const {
  const BrainstormCanvasState& s = state_;
  return Shown{
      .brainstormShown = brainstormShown,
      .scale = s.view().scale(),
      .fileDragOver = s.pointer().fileDragOver(),
      .linkDragActive = s.linkDrag().active(),
      .liveBoxes = !s.pointer().liveNodeRects().value().empty(),
  };
}

void CanvasDocks::refresh(bool brainstormShown, const std::optional<std::string>& selected,
                          const std::vector<MindMapNode>& displayed,
                          const std::shared_ptr<const std::vector<MindMapNode>>& shownNodes, bool contentChanged) {
  Shown now = shownNow(brainstormShown);
  // A change made outside an update has not been signalled yet.
  const bool groupsChanged = groupsChanged_ || state_.selection().hasPendingChange() ||
                             state_.connectionSelection().hasPendingChange() || state_.pen().hasPendingChange() ||
                             state_.layoutRun().hasPendingChange();
  // Cleared before the docks refresh, so that a group's signal arriving while they do is kept for
  // the next refresh.
  groupsChanged_ = false;
  // A pan changes none of it: only what shows the view's place follows.
  const bool changed = contentChanged || groupsChanged || shown_ != now;
  peerCursors_->setView(brainstormShown ? selected : std::nullopt, state_.view().scale());
  if (changed) {
    penToolbarDock_->refresh();
    refreshHints(brainstormShown, !displayed.empty());
    toolbarDock_->refresh();
  }
  minimapDock_->refresh(brainstormShown && !displayed.empty(), shownNodes, state_.view().offset(), state_.view().scale(),
                        state_.view().canvasSize());
  if (changed) {
    inspectorDock_->refresh(state_, displayed, brainstormShown);
    nodeInspectorDock_->refresh(state_, displayed, brainstormShown);
    styleBarDock_->refresh(displayed, brainstormShown);
  } else {
    styleBarDock_->followView();
  }
  // `selected` must hold an id whenever `brainstormShown` is true, since it is dereferenced here
  // without a check.
  peerMarkers_->setDocId(brainstormShown ? *selected : std::string());
  peerMarkers_->refresh();
  // Empty until the first refresh ends, and an empty optional differs from any value, so the first
  // refresh always reaches every dock.
  shown_ = std::move(now);
}

// The shortcut is read again on each call, so a changed binding shows at the next full refresh;
// with no binding the hint gets an empty text.
void CanvasDocks::refreshHints(bool brainstormShown, bool nodesShown) {
  const ShortcutBinding* addNode = container_.read(shortcutBindingsProvider).find("brainstorm.addNode");
  canvasHint_->setShortcutText(QString::fromStdString(addNode ? formatShortcut(*addNode) : std::string()));
  // The drop overlay takes the hint's place while files hover.
  canvasHint_->setVisible(brainstormShown && !nodesShown && !state_.pointer().fileDragOver());
  dropOverlay_->setVisible(state_.pointer().fileDragOver());
  // The cursors and the docks were put into the area after the overlay, so showing it is not
  // enough to bring it over them.
  if (state_.pointer().fileDragOver()) dropOverlay_->raise();
}

}  // namespace velmora
