// How the brainstorm canvas builds what it shows from the holders: the painter layers with other
// members' presence, the selection frame, the cursor and the presence it publishes after a frame;
// the node views are kept in brainstorm_canvas_node_views.cpp.

#include "app/canvas/screen/views/brainstorm_canvas.h"

#include <algorithm>
#include <iterator>
#include <set>

#include <QGraphicsScene>
#include <QStackedLayout>
#include <QTimer>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/painters/curve_edit_handles.h"
#include "app/canvas/painters/peer_canvas_presence.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_layers.h"
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"
#include "app/canvas/screen/views/canvas_minimap_dock.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_style_bar_dock.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/drop_overlay.h"
#include "app/canvas/screen/views/empty_brainstorm_hint.h"
#include "app/canvas/screen/views/empty_canvas_hint.h"
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/canvas/screen/views/scene_index_area.h"
#include "app/canvas/screen/views/selection_frame.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/presence/presence_sender.h"
#include "app/theme/color_rules.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

namespace {

// The old list while the content is the same, so painters that compare by identity stay put.
template <class T>
void shareIfChanged(std::shared_ptr<const T>& shared, const T& value) {
  // A null pointer counts as changed. The comparison is by value, and a difference allocates a new
  // list instead of editing the old one, so a painter still holding the earlier pointer keeps a
  // list that never changes under it.
  if (!shared || *shared != value) shared = std::make_shared<const T>(value);
}

}  // namespace

// ---- build ----

void BrainstormCanvas::rebuild() {
  // A call that arrives while a build is running, for instance from something the build itself
  // triggers, does not nest. It leaves a mark and returns, and the outer call runs one more pass,
  // however many such calls came in.
  if (rebuilding_) {
    rebuildAgain_ = true;
    return;
  }
  rebuilding_ = true;
  do {
    // Cleared at the start of the pass, so that a request made during the pass is still set when
    // the loop condition reads it.
    rebuildAgain_ = false;
    state_->scheduleViewSave();
    const ThemePalette& palette = container_.read(paletteProvider);
    const std::vector<Brainstorm>& brainstorms = container_.read(brainstormsProvider);
    if (brainstorms.empty()) {
      // The key is dropped along with the views and nodes, so the next pass that shows the canvas
      // cannot match a key whose views are gone and has to sync them anew.
      disposeNodeViews();
      displayedNodes_.clear();
      builtKey_.reset();
      stack_->setCurrentWidget(emptyHint_);
      emptyHint_->update();
      // In a do-while loop this jumps to the condition, so a rebuild asked for during this pass
      // still runs.
      continue;
    }
    const std::optional<std::string>& selected = container_.read(selectedBrainstormIdProvider);
    // The selected id may name a brainstorm that is not in the list. The canvas area is then still
    // shown, but without node views, painted content or interaction.
    const bool brainstormShown =
        selected && std::any_of(brainstorms.begin(), brainstorms.end(),
                                [&](const Brainstorm& brainstorm) { return brainstorm.id() == *selected; });
    // Coming back from the invitation also counts as changed content, because that branch emptied
    // the displayed nodes.
    const bool contentChanged = contentChanged_ || !showsCanvas();
    std::optional<std::vector<std::string>> patched;
    // The result has two levels: no value means the nodes must be taken again in full, while a
    // list, even an empty one, means the displayed nodes are already up to date and names those
    // that changed.
    if (contentChanged && brainstormShown) patched = patchChangedNodes();
    if (contentChanged && !patched) {
      // The full retake. The drafts are read first because the displayed nodes are made from them,
      // and the revision is noted beside the nodes it belongs to. Index, bounds and longest side
      // are reset before the loop so that nothing of the former list remains in them. If an id
      // occurred twice, the index would keep the first position.
      drafts_ = state_->remoteDraftsOfView();
      displayedNodes_ = displayedNodesOf(container_.read(nodesProvider), selected, drafts_);
      builtNodesRevision_ = container_.notifier(nodesProvider).revision();
      displayedIndex_.clear();
      displayedBounds_ = QRectF();
      longestNodeSide_ = 0;
      for (std::size_t i = 0; i < displayedNodes_.size(); ++i) {
        displayedIndex_.emplace(displayedNodes_[i].id(), i);
        noteBox(displayedNodes_[i]);
      }
    }
    if (contentChanged) sceneIndexArea_->cover(displayedBounds_);
    publishPresenceAfterFrame();
    // The connection being drawn goes to the members after the frame, once per change of its key.
    QTimer::singleShot(0, this, [this] {
      // The page is the timer's context object, so Qt drops the call if the page is destroyed
      // first. Whether the page is shown is asked when the call runs, not when it is queued.
      if (state_->isShown()) connections_->refreshLinkDraft();
    });

    stack_->setCurrentWidget(canvasArea_);
    view_->setBackgroundColor(palette.preset.page);
    view_->setView(state_->view().scale(), state_->view().offset());
    view_->setInteractive(brainstormShown);
    NodeInputsKey key = nodeInputsKey();
    // Four cases, cheapest work that suffices: nodes patched under an equal key update just their
    // own views; unchanged content with a key that differs only in the connection drag updates
    // that drag; other changes of content or key sync the node views; with nothing changed, only
    // the view transform is followed. A patch under a different key falls through to the full
    // sync.
    if (patched && builtKey_ == key) {
      // Only the views of the nodes that changed take them.
      for (const std::string& id : *patched) {
        // Each patched id must be present in the index, since at() throws for an unknown one. A
        // node without a view is passed over.
        if (NodeView* view = nodeView(id)) view->setInputs(inputsFor(displayedNodes_[displayedIndex_.at(id)]));
      }
      followViewTransform();
      contentChanged_ = false;
      otherContentChanged_ = false;
    } else if (!contentChanged && builtKey_ && onlyLinkDragChanged(*builtKey_, key)) {
      followViewTransform();
      followLinkDrag();
      // The new key is kept even though no full sync ran, so the next pass compares against the
      // drag state the views were just given.
      builtKey_ = std::move(key);
    } else if (contentChanged || builtKey_ != key) {
      // Without a shown brainstorm an empty list is synced, whatever the displayed nodes hold.
      syncNodeViews(brainstormShown ? displayedNodes_ : std::vector<MindMapNode>{}, !contentChanged);
      // New views take the palette when they are made; the others only when it may have changed.
      if (otherContentChanged_) {
        for (const auto& [id, view] : nodeViews_) view->setPalette(palette);
      }
      // Every view took the connection drag's state.
      linkDragViews_.clear();
      // After a sync during a connection drag the list names all the views, so that later passes
      // which only follow the drag know which views carry its state. It stays empty when no drag
      // is under way.
      if (state_->linkDrag().active() || state_->linkDrag().sourceId()) {
        for (const auto& [id, view] : nodeViews_) linkDragViews_.push_back(id);
      }
      viewsZoom_ = state_->view().scale();
      builtKey_ = std::move(key);
      contentChanged_ = false;
      otherContentChanged_ = false;
    } else {
      followViewTransform();
      if (!linkDragViews_.empty()) followLinkDrag();
    }

    // Positions instead of ids, for the connection index. The null pointer passed below for an
    // unpatched pass tells the painter layers that positions from the former list no longer hold.
    std::vector<std::size_t> patchedAt;
    if (patched) {
      for (const std::string& id : *patched) patchedAt.push_back(displayedIndex_.at(id));
    }
    // Runs before the minimap is refreshed, because it renews the shared node list that the
    // minimap receives.
    buildPainterLayers(palette, brainstormShown, contentChanged, patched ? &patchedAt : nullptr);
    peerCursors_->setView(brainstormShown ? selected : std::nullopt, state_->view().scale());
    buildSelectionFrame(palette, brainstormShown);
    penToolbarDock_->refresh();
    followSnapTarget();

    // Without a binding for the action the lookup gives null, and the hint gets an empty shortcut
    // text.
    const ShortcutBinding* addNode = container_.read(shortcutBindingsProvider).find("brainstorm.addNode");
    canvasHint_->setShortcutText(QString::fromStdString(addNode ? formatShortcut(*addNode) : std::string()));
    // The drop overlay takes the hint's place while files hover.
    canvasHint_->setVisible(brainstormShown && displayedNodes_.empty() && !state_->pointer().fileDragOver());
    dropOverlay_->setVisible(state_->pointer().fileDragOver());
    if (state_->pointer().fileDragOver()) dropOverlay_->raise();
    toolbarDock_->refresh();
    minimapDock_->refresh(brainstormShown && !displayedNodes_.empty(), shownNodes_, state_->view().offset(),
                          state_->view().scale(), state_->view().canvasSize());
    inspectorDock_->refresh(*state_, displayedNodes_, brainstormShown);
    nodeInspectorDock_->refresh(*state_, displayedNodes_, brainstormShown);
    styleBarDock_->refresh(displayedNodes_, brainstormShown);
    // The selection can be dereferenced here because brainstormShown is true only when an id is
    // selected and found in the list.
    peerMarkers_->setDocId(brainstormShown ? *selected : std::string());
    peerMarkers_->refresh();
    updateCursor();
  } while (rebuildAgain_);
  rebuilding_ = false;
}

// Gives the painted layers their painters. Lists derived from nodes and presence are renewed only
// when the content changed; the view, selection, stroke and drags are read from the state on every
// pass. `patchedAt` holds the positions of nodes changed in place, or is null when the list was
// taken again. With a shown brainstorm, a selected id must exist.
void BrainstormCanvas::buildPainterLayers(const ThemePalette& palette, bool brainstormShown, bool contentChanged,
                                          const std::vector<std::size_t>* patchedAt) {
  const BrainstormCanvasState& s = *state_;
  // Set before the early return, so the grid follows the view even when no brainstorm is shown.
  view_->setGrid(GridPainter{s.view().offset(), s.view().scale(), palette.preset.grid});
  if (!brainstormShown) {
    // Without an index, the next content pass builds a whole one, even if its nodes were merely
    // patched.
    connectionIndex_.reset();
    connectionsLayer_->clearPainter();
    movingConnectionsLayer_->clearPainter();
    strokesLayer_->clearPainter();
    marqueeLayer_->clearPainter();
    peerSelectionLayer_->clearPainter();
    return;
  }
  // Presence is also read only inside this branch, so a change in what other members draft, frame
  // or select reaches the layers through a pass that counts as changed content.
  if (contentChanged || !shownNodes_) {
    shownNodes_ = std::make_shared<const std::vector<MindMapNode>>(displayedNodes_);
    // Nodes changed in place keep the reading of everyone's connections.
    connectionIndex_ = patchedAt && connectionIndex_ ? ConnectionIndex::updated(connectionIndex_, shownNodes_, *patchedAt)
                                                     : std::make_shared<const ConnectionIndex>(shownNodes_);
    std::vector<MindMapNode> pens;
    std::copy_if(displayedNodes_.begin(), displayedNodes_.end(), std::back_inserter(pens), isPenNode);
    // The same strokes keep the old list, so the strokes layer is not painted again for them.
    const bool samePens = shownPenNodes_ && std::equal(pens.begin(), pens.end(), shownPenNodes_->begin(),
                                                       shownPenNodes_->end(), NodeViewInputs::sameNode);
    if (!samePens) {
      // Nodes and shapes are replaced together, the shapes being worked out from the new list, so
      // both always describe the same strokes. The comparison above covers the lengths too, so an
      // added or removed stroke counts as a change.
      shownPenNodes_ = std::make_shared<const std::vector<MindMapNode>>(std::move(pens));
      shownPenShapes_ = std::make_shared<const std::vector<PenStrokeShape>>(penStrokeShapes(*shownPenNodes_));
    }
    const std::optional<Space>& space = container_.read(activeSpaceProvider);
    const PresenceState& presence = container_.read(presenceProvider);
    const std::string& brainstormId = *container_.read(selectedBrainstormIdProvider);
    shareIfChanged(peerDrafts_, peerLinkDrafts(space, presence, brainstormId));
    shareIfChanged(peerMarquees_, peerMarquees(space, presence, brainstormId));
    peerSelections_ = peerSelections(space, presence, brainstormId);
  }
  shareIfChanged(shownSelection_, s.selection().ids());
  // No points means no stroke is being drawn, and the null list tells the painter so. While a
  // stroke grows its content differs, so it gets a new list.
  if (s.stroke().points()) {
    shareIfChanged(shownStroke_, *s.stroke().points());
  } else {
    shownStroke_.reset();
  }
  const QColor accent = resolveAccentColor(palette);
  // Must come after the node list, connection index and peer drafts are renewed, since the
  // connection painters are put together from those members.
  setConnectionsPainters();

  const std::vector<MindMapNode>& heldNodes = container_.read(nodesProvider);
  const std::optional<MindMapNode> editedCurve = selectedPenCurve(s.selection().ids(), heldNodes);
  // The pen pointer is handed over as an address into the state, so the painter sees later
  // positions without being replaced; the state must therefore outlive it. The cursor radius
  // follows the zoom only when drawing: width 4 at zoom 1.5 gives 3. When erasing it is twice the
  // width but at least 6, so width 4 gives 8 and width 2 gives 6.
  strokesLayer_->setPainter(StrokesPainter{
      .penNodes = shownPenNodes_,
      .penShapes = shownPenShapes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .selection = shownSelection_,
      .accentColor = accent,
      .handlePoints = handlePointsOf(s.selection().ids(), heldNodes, s.view().scale(), s.knotDrag().handleIndices()),
      .editedCurveId = editedCurve ? std::optional<std::string>(editedCurve->id()) : std::nullopt,
      .handleFill = palette.preset.surface,
      .liveStroke = shownStroke_,
      .penColor = colorForIndex(s.pen().color()),
      .penWidth = s.pen().width(),
      .morph = s.recognition().morph(),
      .penPointer = &s.pen().pointer().value(),
      .cursorColor = palette.preset.textSecondary,
      .cursorRadius = s.pen().erasing() ? std::max(2 * s.pen().width(), 6.0) : s.pen().width() * s.view().scale() / 2,
  });

  if (s.marquee().active() && s.marquee().start() && s.marquee().end()) {
    marqueeLayer_->setPainter(MarqueePainter{*s.marquee().start(), *s.marquee().end(), accent});
  } else {
    marqueeLayer_->clearPainter();
  }
  peerSelectionLayer_->setPainter(PeerSelectionPainter{
      .nodes = shownNodes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .peerSelections = peerSelections_,
      .outlineColor = palette.preset.textSecondary,
      .peerMarquees = peerMarquees_,
  });
}

// Collects what both connection layers draw from the state and the shared lists. The rectangles of
// moving nodes are passed by address, so a repaint reads their current places without a new
// painter. The part to draw is left for setConnectionsPainters to fill in.
ConnectionsPainter BrainstormCanvas::connectionsPainter() const {
  const BrainstormCanvasState& s = *state_;
  const ThemePalette& palette = container_.read(paletteProvider);
  // The drag shows once it has moved past its start threshold.
  const bool dragShown = s.linkDrag().active();
  return ConnectionsPainter{
      .nodes = shownNodes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .draftSource = dragShown ? s.linkDrag().sourceId() : std::nullopt,
      .draftSourceSide = dragShown ? s.linkDrag().sourceSide() : std::nullopt,
      .draftPoint = dragShown ? s.linkDrag().point() : std::nullopt,
      .draftTarget = s.linkDrag().targetCandidate() ? std::optional<std::string>(s.linkDrag().targetCandidate()->first) : std::nullopt,
      .draftTargetSide =
          s.linkDrag().targetCandidate() ? std::optional<ConnectionSide>(s.linkDrag().targetCandidate()->second) : std::nullopt,
      .connectionSnap = connectionSnap_,
      .selectedConnection = s.connectionSelection().selected(),
      .hoveredConnection = s.pointer().hoveredConnection(),
      .accentColor = resolveAccentColor(palette),
      .lineColor = palette.preset.textSecondary,
      .liveNodeRects = &s.pointer().liveNodeRects().value(),
      .peerDrafts = peerDrafts_,
      .index = connectionIndex_,
  };
}

// Both layers get the same data and differ only in the part they draw, which keeps the split
// between settled and moving curves consistent. The copy is made before the first painter is moved
// away.
void BrainstormCanvas::setConnectionsPainters() {
  ConnectionsPainter settled = connectionsPainter();
  settled.part = ConnectionsPainter::Part::settled;
  ConnectionsPainter moving = settled;
  moving.part = ConnectionsPainter::Part::moving;
  connectionsLayer_->setPainter(std::move(settled));
  movingConnectionsLayer_->setPainter(std::move(moving));
}

void BrainstormCanvas::repaintPenCursor() {
  // Needs no new painter, because the present one reads the pointer position through its address.
  // Without a painter or an address there is no ring to measure, and the whole layer is updated.
  const std::optional<StrokesPainter>& painter = strokesLayer_->painter();
  if (!painter || !painter->penPointer) {
    strokesLayer_->update();
    return;
  }
  // Only the cursor ring moves: where it was and where it is now.
  QRectF now;
  // Half the side of the square around the ring: the radius, at least 3, plus a margin of 2.
  // Radius 1 gives 5 and radius 8 gives 10. With no pointer position the rectangle stays empty,
  // and just the place of the last ring is repainted.
  if (*painter->penPointer && painter->cursorRadius > 0) {
    const double reach = std::max(painter->cursorRadius, 3.0) + 2;
    const QPointF centre = painter->toViewPoint(**painter->penPointer);
    now = QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach));
  }
  // Kept in scene units: a pan in between moves the painted ring with the scene.
  const QRectF inScene = sceneRectOfViewRect(now);
  // The old reach must be joined in before it is overwritten, or the ring would remain painted
  // where it was.
  const QRectF reach = inScene | penCursorReach_;
  penCursorReach_ = inScene;
  strokesLayer_->repaintArea(reach);
}

void BrainstormCanvas::repaintLiveConnections() {
  const std::optional<ConnectionsPainter>& painter = movingConnectionsLayer_->painter();
  if (!painter) {
    connectionsLayer_->update();
    movingConnectionsLayer_->update();
    return;
  }
  // Only the curves of the moving nodes change: where they were and where they are now.
  std::vector<std::string> ids = liveIds_;
  const std::set<std::string> before(liveIds_.begin(), liveIds_.end());
  liveIds_.clear();
  for (const auto& [id, box] : state_->pointer().liveNodeRects().value()) liveIds_.push_back(id);
  ids.insert(ids.end(), liveIds_.begin(), liveIds_.end());
  // The former reach is joined in first and replaced on the next line, so the places the curves
  // have left are repainted too.
  const QRectF reach = sceneRectOfViewRect(painter->reachOfNodes(ids)) | liveReach_;
  liveReach_ = sceneRectOfViewRect(painter->reachOfNodes(liveIds_));
  movingConnectionsLayer_->repaintArea(reach);
  // A node that starts or stops moving takes its curves from the settled layer or gives them back.
  std::vector<std::string> changed;
  const std::set<std::string> after(liveIds_.begin(), liveIds_.end());
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
  // While the same nodes keep moving, the settled layer is left alone and each step repaints only
  // the moving one.
  if (changed.empty()) return;
  const QRectF settledReach = sceneRectOfViewRect(painter->settledReachOfNodes(changed));
  connectionsLayer_->repaintArea(settledReach);
}

// Turns a rectangle in view pixels into scene units, rounded outward with one more pixel on every
// side: a span from 10.2 to 20.7 becomes 9 to 22. An empty rectangle gives a null one, which adds
// nothing when united with another.
QRectF BrainstormCanvas::sceneRectOfViewRect(const QRectF& rect) const {
  if (rect.isEmpty()) return {};
  return view_->mapToScene(rect.toAlignedRect().adjusted(-1, -1, 1, 1)).boundingRect();
}

void BrainstormCanvas::buildSelectionFrame(const ThemePalette& palette, bool brainstormShown) {
  const BrainstormCanvasState& s = *state_;
  const bool shown = brainstormShown && selectionFrameShown(container_, s);
  if (!shown) {
    if (selectionFrame_->isVisible()) selectionFrame_->setVisible(false);
    return;
  }
  // Palette and inputs are set before the frame becomes visible, so it does not appear with those
  // of an earlier selection.
  selectionFrame_->setPalette(palette);
  selectionFrame_->setInputs({selectedNodes(container_, s), s.view().offset(), s.view().scale()});
  if (!selectionFrame_->isVisible()) selectionFrame_->setVisible(true);
}

void BrainstormCanvas::followSnapTarget() {
  const double goal = state_->linkDrag().snapTarget() ? 1.0 : 0.0;
  // Every build calls this, so an unchanged goal must return here; otherwise each pass would
  // restart the animation.
  if (goal == snapGoal_) return;
  snapGoal_ = goal;
  snapAnimation_->stop();
  // Starts from the present value, not from the opposite end: if the anchor is lost at 0.4, the
  // pull runs from 0.4 back to 0 without a jump.
  snapAnimation_->setStartValue(connectionSnap_);
  snapAnimation_->setEndValue(goal);
  snapAnimation_->start();
}

// Selection and dragging are captured now, while text editing and whether the page is shown are
// read when the timer fires. An empty selection is published too, without an activity. Dragging
// takes precedence over editing, and editing over plain selection.
void BrainstormCanvas::publishPresenceAfterFrame() {
  const std::vector<std::string> ids(state_->selection().ids().begin(), state_->selection().ids().end());
  const bool dragging = !state_->pointer().liveNodeRects().value().empty();
  QTimer::singleShot(0, this, [this, ids, dragging] {
    if (!state_->isShown()) return;
    std::optional<PeerActivity> activity;
    if (!ids.empty()) {
      activity = dragging ? PeerActivity::dragging
                 : state_->isEditingText() ? PeerActivity::editing
                                           : PeerActivity::selected;
    }
    presenceSender(container_).publishSelection(ids, activity);
  });
}

void BrainstormCanvas::updateCursor() {
  const BrainstormCanvasState& s = *state_;
  Qt::CursorShape shape = Qt::ArrowCursor;
  // The order decides when several states hold at once. The pen comes first and hides the system
  // cursor, as the strokes layer paints its own ring. A connection drag shows the cross as soon as
  // it has a source, before it passes the threshold at which its line is drawn.
  if (s.pen().active()) {
    shape = Qt::BlankCursor;
  } else if (s.pointer().panning()) {
    shape = Qt::ClosedHandCursor;
  } else if (s.linkDrag().sourceId()) {
    shape = Qt::CrossCursor;
  } else if (s.pointer().hoveredConnection()) {
    shape = Qt::PointingHandCursor;
  }
  if (view_->viewport()->cursor().shape() != shape) view_->viewport()->setCursor(shape);
}

}  // namespace velmora
