#include "app/canvas/screen/views/brainstorm_canvas.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QStackedLayout>
#include <QTextEdit>
#include <QTimer>
#include <QVariantAnimation>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/painters/curve_edit_handles.h"
#include "app/canvas/painters/peer_canvas_presence.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_layers.h"
#include "app/canvas/screen/node_screen_box.h"
#include "app/canvas/screen/views/canvas_file_drop.h"
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"
#include "app/canvas/screen/views/canvas_message_bar.h"
#include "app/canvas/screen/views/canvas_minimap_dock.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_style_bar_dock.h"
#include "app/canvas/screen/views/canvas_toolbar_actions.h"
#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/drop_overlay.h"
#include "app/canvas/screen/views/empty_brainstorm_hint.h"
#include "app/canvas/screen/views/empty_canvas_hint.h"
#include "app/canvas/screen/views/native_image_chooser.h"
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/canvas/screen/views/selection_frame.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/qt_key_events.h"
#include "app/model/presence/presence_provider.h"
#include "app/sync/sync_providers.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

namespace {

constexpr const char* kPicture = "assets/empty/brainstorm.png";
constexpr int kNodePictureCacheKb = 96 * 1024;
constexpr int kConnectionSnapMs = 150;

// The old list while the content is the same, so painters that compare by identity stay put.
template <class T>
void shareIfChanged(std::shared_ptr<const T>& shared, const T& value) {
  if (!shared || *shared != value) shared = std::make_shared<const T>(value);
}

// An editable text holds the focus: a text widget, or the label editor inside the canvas scene.
bool focusIsEditableText() {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (auto* graphics = qobject_cast<QGraphicsView*>(widget)) {
      if (!graphics->scene()) continue;
      for (QGraphicsItem* item = graphics->scene()->focusItem(); item; item = item->parentItem()) {
        auto* textItem = dynamic_cast<QGraphicsTextItem*>(item);
        if (textItem && textItem->textInteractionFlags().testFlag(Qt::TextEditable)) return true;
      }
    }
  }
  return false;
}

bool shiftIsHeldNow() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

}  // namespace

QString BrainstormCanvas::runDataFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data"); }

BrainstormCanvas::BrainstormCanvas(StateContainer& container, QString dataFolder, QWidget* parent)
    : QWidget(parent), container_(container), dataFolder_(std::move(dataFolder)) {
  // Every node view keeps its picture in the pixmap cache; the default 10 MB hold about ninety
  // of them, fewer than one view of a full canvas shows, so each frame would paint them again.
  QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kNodePictureCacheKb));
  scene_ = new QGraphicsScene(this);
  // Items move often and few at a time; the index keeps a frame to the items it shows.
  scene_->setItemIndexMethod(QGraphicsScene::BspTreeIndex);

  state_ = std::make_unique<BrainstormCanvasState>(
      container_, CanvasViewHooks{
                      .canvasAreaSize = [this]() -> std::optional<QSizeF> {
                        if (!view_ || !view_->isLaidOut()) return std::nullopt;
                        return QSizeF(view_->viewport()->size());
                      },
                      .requestCanvasFocus = [this] {
                        if (view_) view_->setFocus(Qt::OtherFocusReason);
                      },
                      .focusIsEditableText = [] { return focusIsEditableText(); },
                      .showCanvasMessage =
                          [this](const std::string& text) { showCanvasMessageOn(this, QString::fromStdString(text)); },
                      .showPlainMessage =
                          [this](const std::string& text) { showPlainMessageOn(this, QString::fromStdString(text)); },
                  });
  connect(state_.get(), &BrainstormCanvasState::changed, this, [this] { rebuild(); });
  connections_ = std::make_unique<CanvasConnections>(container_, *state_);
  connections_->setShownIndex([this]() -> const ConnectionIndex* {
    // Only while the built list is what the holders hold now.
    if (contentChanged_ || !connectionIndex_ || !showsCanvas()) return nullptr;
    return connectionIndex_.get();
  });
  pointerHandlers_ = std::make_unique<CanvasPointerHandlers>(container_, *state_, *connections_);
  multiTransform_ = std::make_unique<MultiTransform>(container_, *state_);
  keyHandler_ = std::make_unique<CanvasKeyHandler>(container_, *state_, *connections_,
                                                   [this](std::optional<QPointF> at) { addNodeAt(at); });
  imageImport_ = std::make_unique<CanvasImageImport>(container_, *state_);
  imageImport_->setImageChooser([this] { return chooseImageFile(this); });
  clipboard_ = std::make_unique<CanvasClipboard>(container_, *state_, *imageImport_);
  clipboard_->setShowMessage([state = state_.get()](const std::string& text) { state->showCanvasMessage(text); });
  keyHandler_->setClipboard(clipboard_.get());
  slashCommands_ = std::make_unique<SlashCommands>(container_, *imageImport_);

  snapAnimation_ = new QVariantAnimation(this);
  snapAnimation_->setDuration(kConnectionSnapMs);
  QEasingCurve snapCurve(QEasingCurve::BezierSpline);
  snapCurve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  snapAnimation_->setEasingCurve(snapCurve);
  connect(snapAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    connectionSnap_ = value.toDouble();
    if (connectionsLayer_->painter()) connectionsLayer_->setPainter(connectionsPainter());
  });

  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  emptyHint_ = new EmptyBrainstormHint(dataFolder_ + "/" + kPicture, QStringLiteral("Double-click anywhere to start"),
                                       [this](QPointF p) { startFirstBrainstorm(p); }, this);
  canvasArea_ = new QWidget(this);
  auto* areaStack = new QStackedLayout(canvasArea_);
  areaStack->setStackingMode(QStackedLayout::StackAll);
  areaStack->setContentsMargins(0, 0, 0, 0);
  view_ = new CanvasView(scene_, canvasArea_);
  // A press on a floating panel (a slider, a stepper, a toolbar button) gives the keyboard to the
  // canvas, not to a focusable window around it, so Escape and the canvas keys work on at once.
  // Text fields in the panels take the focus themselves first.
  canvasArea_->setFocusPolicy(Qt::ClickFocus);
  canvasArea_->setFocusProxy(view_);
  connectionsLayer_ = new ConnectionsLayer(CanvasView::canvasReach());
  connectionsLayer_->setZValue(canvas_layers::kConnections);
  marqueeLayer_ = new MarqueeLayer(CanvasView::canvasReach());
  marqueeLayer_->setZValue(canvas_layers::kMarquee);
  strokesLayer_ = new StrokesLayer(CanvasView::canvasReach());
  strokesLayer_->setZValue(canvas_layers::kPenStrokes);
  peerSelectionLayer_ = new PeerSelectionLayer(CanvasView::canvasReach());
  peerSelectionLayer_->setZValue(canvas_layers::kPeerSelections);
  selectionFrame_ = new SelectionFrame(
      SelectionFrameCallbacks{
          .onStart = [this] { multiTransform_->startMultiTransform(); },
          .onMove = [this](QPointF delta) { multiTransform_->moveMultiTransform(delta); },
          .onScale = [this](double factor) { multiTransform_->scaleMultiTransform(factor); },
          .onEnd = [this] { multiTransform_->endMultiTransform(); },
      },
      container_.read(paletteProvider));
  selectionFrame_->setZValue(canvas_layers::kSelectionFrame);
  selectionFrame_->setVisible(false);
  for (QGraphicsItem* layer : std::initializer_list<QGraphicsItem*>{connectionsLayer_, marqueeLayer_, strokesLayer_,
                                                                    peerSelectionLayer_, selectionFrame_}) {
    scene_->addItem(layer);
  }
  // What moves without a rebuild repaints its layer directly.
  state_->liveNodeRects.addListener([this](const auto&) { repaintLiveConnections(); });
  state_->penPointer.addListener([this](const auto&) { repaintPenCursor(); });
  canvasHint_ = new EmptyCanvasHint(canvasArea_);
  areaStack->addWidget(canvasHint_);
  areaStack->addWidget(view_);
  canvasHint_->raise();
  dropOverlay_ = new DropOverlay(canvasArea_);
  areaStack->addWidget(dropOverlay_);
  dropOverlay_->raise();
  dropOverlay_->setVisible(false);
  // Members' pointers come in canvas units; they are drawn over the nodes, below the toolbars.
  peerCursors_ = new PeerCursorOverlay(
      container_, std::nullopt,
      [this](QPointF p) { return view_->viewport()->mapTo(canvasArea_, state_->toScreen(p)); }, state_->scale,
      canvasArea_);
  areaStack->addWidget(peerCursors_);
  peerCursors_->raise();
  // Over the canvas but under the toolbars and panels made after it.
  peerMarkers_ = new OffscreenPeerMarkers(
      container_, std::string(),
      [this](QSizeF size) { return state_->visibleCanvasRect(size); },
      [this](QPointF canvasPoint) { state_->centreViewOn(canvasPoint); }, canvasArea_);
  fileDrop_ = new CanvasFileDrop(
      canvasArea_,
      [this](bool over) {
        if (state_->isShown() && state_->fileDragOver != over) state_->update([&] { state_->fileDragOver = over; });
      },
      [this](const std::vector<std::string>& paths, QPointF at) { imageImport_->dropImageFiles(paths, at); });
  toolbarDock_ = new CanvasToolbarDock(container_, canvasArea_, [this] { return canvasToolbarInputs(container_, *this); });
  minimapDock_ = new CanvasMinimapDock(canvasArea_, [this](QPointF offset) {
    state_->update([&] { state_->viewOffset = offset; });
  });
  inspectorDock_ = new CanvasInspectorDock(container_, *connections_, canvasArea_);
  styleBarDock_ = new CanvasStyleBarDock(container_, *state_, canvasArea_, [this] { keyHandler_->deleteSelectedNodes(); });
  nodeInspectorDock_ = new CanvasNodeInspectorDock(
      container_, canvasArea_, [this] { keyHandler_->deleteSelectedNodes(); },
      [this](const MindMapNode& node) { imageImport_->pickImageForNode(node, true); });
  penToolbarDock_ = std::make_unique<PenToolbarDock>(container_, *state_, canvasArea_, toolbarDock_);
  stack_->addWidget(emptyHint_);
  stack_->addWidget(canvasArea_);

  view_->setHandlers({
      .pointerHover = [this](QPointF p) { pointerHover(p); },
      .pointerPress = [this](const CanvasPointerEvent& event) { return pointerHandlers_->press(event); },
      .pressOnEmptyCanvas = [this](const CanvasPointerEvent& event) { pointerHandlers_->pressOnEmptyCanvas(event); },
      .pointerMove = [this](const CanvasPointerEvent& event) { pointerHandlers_->move(event); },
      .wheel = [this](QPointF pivot, double dy) { pointerHandlers_->wheel(pivot, dy); },
      .scaleStart = [this](QPointF focal) { pointerHandlers_->scaleStart(focal, shiftIsHeldNow()); },
      .scaleUpdate =
          [this](QPointF focal, QPointF pivot, double factor) {
            pointerHandlers_->scaleUpdate(focal, pivot, factor, shiftIsHeldNow());
          },
      .pointerRelease = [this](const CanvasPointerEvent& event) { pointerHandlers_->release(event); },
      .pointerExit = [this] { container_.notifier(syncControllerProvider).sendCursor(std::nullopt, std::nullopt, 1); },
      .backgroundTap = [this] { backgroundTap(); },
      .doubleClick = [this](QPointF p) { return doubleClickAt(p); },
      .key =
          [this](QKeyEvent* event, bool down) {
            const std::int64_t key = shortcutKeyEventOf(*event).physicalKey;
            if (key != 0 && down) {
              state_->heldKeys.insert(key);
            } else if (key != 0 && !event->isAutoRepeat()) {
              state_->heldKeys.erase(key);
            }
            keyHandler_->handle(*event, down);
          },
      .resized =
          [this] {
            const QSizeF size(view_->viewport()->size());
            if (size == state_->canvasSize) return;
            QTimer::singleShot(0, this, [this, size] {
              if (state_->isShown()) state_->update([&] { state_->canvasSize = size; });
            });
          },
  });

  auto rebuildOnChange = [this](const auto&) {
    contentChanged_ = true;
    rebuild();
  };
  subscriptions_.push_back(container_.listen(brainstormsProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(nodesProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(presenceProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(paletteProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(shortcutBindingsProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(selectedBrainstormIdProvider, [this](const std::optional<std::string>& id) {
    state_->selectedBrainstormChanged(id);
    contentChanged_ = true;
    rebuild();
  }));

  rebuild();
  QTimer::singleShot(0, this, [this] { state_->start(); });
}

BrainstormCanvas::~BrainstormCanvas() {
  // Drops and drag reports stop before the state they reach goes away.
  delete fileDrop_;
  fileDrop_ = nullptr;
  snapAnimation_->stop();
  subscriptions_.clear();
  disconnect(state_.get(), nullptr, this, nullptr);
  delete toolbarDock_;
  toolbarDock_ = nullptr;
  disposeNodeViews();
  state_->dispose();
}

bool BrainstormCanvas::showsCanvas() const { return stack_->currentWidget() == canvasArea_; }

NodeView* BrainstormCanvas::nodeView(const std::string& id) const {
  const auto found = nodeViews_.find(id);
  return found == nodeViews_.end() ? nullptr : found->second;
}

// ---- build ----

void BrainstormCanvas::rebuild() {
  if (rebuilding_) {
    rebuildAgain_ = true;
    return;
  }
  rebuilding_ = true;
  do {
    rebuildAgain_ = false;
    state_->scheduleViewSave();
    const ThemePalette& palette = container_.read(paletteProvider);
    const std::vector<Brainstorm>& brainstorms = container_.read(brainstormsProvider);
    if (brainstorms.empty()) {
      disposeNodeViews();
      displayedNodes_.clear();
      builtKey_.reset();
      stack_->setCurrentWidget(emptyHint_);
      emptyHint_->update();
      continue;
    }
    const std::optional<std::string>& selected = container_.read(selectedBrainstormIdProvider);
    const bool brainstormShown =
        selected && std::any_of(brainstorms.begin(), brainstorms.end(),
                                [&](const Brainstorm& brainstorm) { return brainstorm.id() == *selected; });
    const bool contentChanged = contentChanged_ || !showsCanvas();
    if (contentChanged) {
      drafts_ = state_->remoteDraftsOfView();
      displayedNodes_ = displayedNodesOf(container_.read(nodesProvider), selected, drafts_);
    }
    publishPresenceAfterFrame();
    // The connection being drawn goes to the members after the frame, once per change of its key.
    QTimer::singleShot(0, this, [this] {
      if (state_->isShown()) connections_->refreshLinkDraft();
    });

    stack_->setCurrentWidget(canvasArea_);
    view_->setBackgroundColor(palette.preset.page);
    view_->setView(state_->scale, state_->viewOffset);
    view_->setInteractive(brainstormShown);
    NodeInputsKey key = nodeInputsKey();
    if (contentChanged || builtKey_ != key) {
      syncNodeViews(brainstormShown ? displayedNodes_ : std::vector<MindMapNode>{});
      for (const auto& [id, view] : nodeViews_) view->setPalette(palette);
      builtKey_ = std::move(key);
      contentChanged_ = false;
    } else {
      for (const auto& [id, view] : nodeViews_) view->setViewTransform(state_->viewOffset, state_->scale);
    }

    buildPainterLayers(palette, brainstormShown, contentChanged);
    peerCursors_->setView(brainstormShown ? selected : std::nullopt, state_->scale);
    buildSelectionFrame(palette, brainstormShown);
    penToolbarDock_->refresh();
    followSnapTarget();

    const ShortcutBinding* addNode = container_.read(shortcutBindingsProvider).find("brainstorm.addNode");
    canvasHint_->setShortcutText(QString::fromStdString(addNode ? formatShortcut(*addNode) : std::string()));
    // The drop overlay takes the hint's place while files hover.
    canvasHint_->setVisible(brainstormShown && displayedNodes_.empty() && !state_->fileDragOver);
    dropOverlay_->setVisible(state_->fileDragOver);
    if (state_->fileDragOver) dropOverlay_->raise();
    toolbarDock_->refresh();
    minimapDock_->refresh(brainstormShown && !displayedNodes_.empty(), shownNodes_, state_->viewOffset,
                          state_->scale, state_->canvasSize);
    inspectorDock_->refresh(*state_, displayedNodes_, brainstormShown);
    nodeInspectorDock_->refresh(*state_, displayedNodes_, brainstormShown);
    styleBarDock_->refresh(displayedNodes_, brainstormShown);
    peerMarkers_->setDocId(brainstormShown ? *selected : std::string());
    peerMarkers_->refresh();
    updateCursor();
  } while (rebuildAgain_);
  rebuilding_ = false;
}

void BrainstormCanvas::syncNodeViews(const std::vector<MindMapNode>& displayed) {
  std::unordered_map<std::string, std::size_t> shown;
  for (std::size_t i = 0; i < displayed.size(); ++i) {
    if (displayed[i].shape() != "pen") shown.emplace(displayed[i].id(), i);
  }
  for (auto it = nodeViews_.begin(); it != nodeViews_.end();) {
    if (!shown.contains(it->first)) {
      it->second->dispose();
      it = nodeViews_.erase(it);
    } else {
      ++it;
    }
  }
  const double count = static_cast<double>(displayed.size()) + 1;
  for (std::size_t i = 0; i < displayed.size(); ++i) {
    const MindMapNode& node = displayed[i];
    if (node.shape() == "pen") continue;
    NodeView*& view = nodeViews_[node.id()];
    if (view) {
      view->setInputs(inputsFor(node));
    } else {
      view = new NodeView(inputsFor(node), callbacksFor(node.id()), container_.read(paletteProvider), this);
      scene_->addItem(view);
    }
    const double z = canvas_layers::kNodes + static_cast<double>(i) / count;
    if (view->zValue() != z) view->setZValue(z);
  }
}

NodeViewInputs BrainstormCanvas::inputsFor(const MindMapNode& node) const {
  const BrainstormCanvasState& s = *state_;
  const bool selected = s.selectedIds.contains(node.id());
  std::optional<std::int64_t> fillPreview;
  std::optional<std::int64_t> borderPreview;
  if (selected && s.colorPreview) {
    (s.colorPreview->fill ? fillPreview : borderPreview) = s.colorPreview->colorIndex;
  }
  const std::map<std::string, ItemDraft>& drafts = drafts_;
  return NodeViewInputs{
      .node = node,
      .selected = selected,
      .peerDraft = drafts.contains(node.id()),
      .onlySelected = selected && s.selectedIds.size() == 1,
      .penActive = s.penMode,
      .viewOffset = s.viewOffset,
      .zoom = s.scale,
      .linkDragActive = s.linkDragActive,
      .linkDragSource = s.linkSourceId,
      .linkDragPointer = s.linkDragActive ? s.linkDragPoint : std::nullopt,
      .fillPreview = fillPreview,
      .borderPreview = borderPreview,
      .editRequested = s.editRequestNodeId == node.id(),
  };
}

BrainstormCanvas::NodeInputsKey BrainstormCanvas::nodeInputsKey() const {
  const BrainstormCanvasState& s = *state_;
  return {s.selectedIds, s.linkDragActive, s.linkSourceId, s.linkDragPoint, s.colorPreview, s.editRequestNodeId,
          s.penMode};
}

void BrainstormCanvas::buildPainterLayers(const ThemePalette& palette, bool brainstormShown, bool contentChanged) {
  const BrainstormCanvasState& s = *state_;
  view_->setGrid(GridPainter{s.viewOffset, s.scale, palette.preset.grid});
  if (!brainstormShown) {
    connectionIndex_.reset();
    connectionsLayer_->clearPainter();
    strokesLayer_->clearPainter();
    marqueeLayer_->clearPainter();
    peerSelectionLayer_->clearPainter();
    return;
  }
  if (contentChanged || !shownNodes_) {
    shownNodes_ = std::make_shared<const std::vector<MindMapNode>>(displayedNodes_);
    connectionIndex_ = std::make_shared<const ConnectionIndex>(shownNodes_);
    std::vector<MindMapNode> pens;
    std::copy_if(displayedNodes_.begin(), displayedNodes_.end(), std::back_inserter(pens), isPenNode);
    shownPenNodes_ = std::make_shared<const std::vector<MindMapNode>>(std::move(pens));
    const std::optional<Space>& space = container_.read(activeSpaceProvider);
    const PresenceState& presence = container_.read(presenceProvider);
    const std::string& brainstormId = *container_.read(selectedBrainstormIdProvider);
    shareIfChanged(peerDrafts_, peerLinkDrafts(space, presence, brainstormId));
    shareIfChanged(peerMarquees_, peerMarquees(space, presence, brainstormId));
    peerSelections_ = peerSelections(space, presence, brainstormId);
  }
  shareIfChanged(shownSelection_, s.selectedIds);
  if (s.currentStroke) {
    shareIfChanged(shownStroke_, *s.currentStroke);
  } else {
    shownStroke_.reset();
  }
  const QColor accent = resolveAccentColor(palette);
  connectionsLayer_->setPainter(connectionsPainter());

  const std::vector<MindMapNode>& heldNodes = container_.read(nodesProvider);
  const std::optional<MindMapNode> editedCurve = selectedPenCurve(s.selectedIds, heldNodes);
  strokesLayer_->setPainter(StrokesPainter{
      .penNodes = shownPenNodes_,
      .viewOffset = s.viewOffset,
      .zoom = s.scale,
      .selection = shownSelection_,
      .accentColor = accent,
      .handlePoints = handlePointsOf(s.selectedIds, heldNodes, s.scale, s.curveHandleIndices),
      .editedCurveId = editedCurve ? std::optional<std::string>(editedCurve->id()) : std::nullopt,
      .handleFill = palette.preset.surface,
      .liveStroke = shownStroke_,
      .penColor = colorForIndex(s.penColor),
      .penWidth = s.penWidth,
      .morph = s.shapeMorph,
      .penPointer = &s.penPointer.value(),
      .cursorColor = palette.preset.textSecondary,
      .cursorRadius = s.eraserMode ? std::max(2 * s.penWidth, 6.0) : s.penWidth * s.scale / 2,
  });

  if (s.marqueeActive && s.marqueeStart && s.marqueeEnd) {
    marqueeLayer_->setPainter(MarqueePainter{*s.marqueeStart, *s.marqueeEnd, accent});
  } else {
    marqueeLayer_->clearPainter();
  }
  peerSelectionLayer_->setPainter(PeerSelectionPainter{
      .nodes = shownNodes_,
      .viewOffset = s.viewOffset,
      .zoom = s.scale,
      .peerSelections = peerSelections_,
      .outlineColor = palette.preset.textSecondary,
      .peerMarquees = peerMarquees_,
  });
}

ConnectionsPainter BrainstormCanvas::connectionsPainter() const {
  const BrainstormCanvasState& s = *state_;
  const ThemePalette& palette = container_.read(paletteProvider);
  // The drag shows once it has moved past its start threshold.
  const bool dragShown = s.linkDragActive;
  return ConnectionsPainter{
      .nodes = shownNodes_,
      .viewOffset = s.viewOffset,
      .zoom = s.scale,
      .draftSource = dragShown ? s.linkSourceId : std::nullopt,
      .draftSourceSide = dragShown ? s.linkSourceSide : std::nullopt,
      .draftPoint = dragShown ? s.linkDragPoint : std::nullopt,
      .draftTarget = s.linkTargetCandidate ? std::optional<std::string>(s.linkTargetCandidate->first) : std::nullopt,
      .draftTargetSide =
          s.linkTargetCandidate ? std::optional<ConnectionSide>(s.linkTargetCandidate->second) : std::nullopt,
      .connectionSnap = connectionSnap_,
      .selectedConnection = s.selectedConnection,
      .hoveredConnection = s.hoveredConnection,
      .accentColor = resolveAccentColor(palette),
      .lineColor = palette.preset.textSecondary,
      .liveNodeRects = &s.liveNodeRects.value(),
      .peerDrafts = peerDrafts_,
      .index = connectionIndex_,
  };
}

void BrainstormCanvas::repaintPenCursor() {
  const std::optional<StrokesPainter>& painter = strokesLayer_->painter();
  if (!painter || !painter->penPointer) {
    strokesLayer_->update();
    return;
  }
  // Only the cursor ring moves: where it was and where it is now.
  QRectF now;
  if (*painter->penPointer && painter->cursorRadius > 0) {
    const double reach = std::max(painter->cursorRadius, 3.0) + 2;
    const QPointF centre = painter->toViewPoint(**painter->penPointer);
    now = QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach));
  }
  // Kept in scene units: a pan in between moves the painted ring with the scene.
  const QRectF inScene = sceneRectOfViewRect(now);
  const QRectF reach = inScene | penCursorReach_;
  penCursorReach_ = inScene;
  if (!reach.isEmpty()) strokesLayer_->update(reach);
}

void BrainstormCanvas::repaintLiveConnections() {
  const std::optional<ConnectionsPainter>& painter = connectionsLayer_->painter();
  if (!painter) {
    connectionsLayer_->update();
    return;
  }
  // Only the curves of the moving nodes change: where they were and where they are now.
  std::vector<std::string> ids = liveIds_;
  liveIds_.clear();
  for (const auto& [id, box] : state_->liveNodeRects.value()) liveIds_.push_back(id);
  ids.insert(ids.end(), liveIds_.begin(), liveIds_.end());
  const QRectF reach = sceneRectOfViewRect(painter->reachOfNodes(ids)) | liveReach_;
  liveReach_ = sceneRectOfViewRect(painter->reachOfNodes(liveIds_));
  if (!reach.isEmpty()) connectionsLayer_->update(reach);
}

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
  selectionFrame_->setPalette(palette);
  selectionFrame_->setInputs({selectedNodes(container_, s), s.viewOffset, s.scale});
  if (!selectionFrame_->isVisible()) selectionFrame_->setVisible(true);
}

void BrainstormCanvas::followSnapTarget() {
  const double goal = state_->linkSnapTarget ? 1.0 : 0.0;
  if (goal == snapGoal_) return;
  snapGoal_ = goal;
  snapAnimation_->stop();
  snapAnimation_->setStartValue(connectionSnap_);
  snapAnimation_->setEndValue(goal);
  snapAnimation_->start();
}

void BrainstormCanvas::publishPresenceAfterFrame() {
  const std::vector<std::string> ids(state_->selectedIds.begin(), state_->selectedIds.end());
  const bool dragging = !state_->liveNodeRects.value().empty();
  QTimer::singleShot(0, this, [this, ids, dragging] {
    if (!state_->isShown()) return;
    std::optional<PeerActivity> activity;
    if (!ids.empty()) {
      activity = dragging ? PeerActivity::dragging
                 : state_->isEditingText() ? PeerActivity::editing
                                           : PeerActivity::selected;
    }
    container_.notifier(syncControllerProvider).publishSelection(ids, activity);
  });
}

void BrainstormCanvas::updateCursor() {
  const BrainstormCanvasState& s = *state_;
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (s.penMode) {
    shape = Qt::BlankCursor;
  } else if (s.panning) {
    shape = Qt::ClosedHandCursor;
  } else if (s.linkSourceId) {
    shape = Qt::CrossCursor;
  } else if (s.hoveredConnection) {
    shape = Qt::PointingHandCursor;
  }
  if (view_->viewport()->cursor().shape() != shape) view_->viewport()->setCursor(shape);
}

void BrainstormCanvas::disposeNodeViews() {
  for (auto& [id, view] : nodeViews_) view->dispose();
  nodeViews_.clear();
}

// ---- pointer ----

void BrainstormCanvas::pointerHover(QPointF screenPoint) {
  BrainstormCanvasState& s = *state_;
  s.lastPointer = screenPoint;
  if (s.penMode) s.penPointer.set(s.toCanvas(screenPoint));
  const QPointF canvasPoint = s.toCanvas(screenPoint);
  const QRectF visible = s.visibleCanvasRect(s.canvasSize);
  container_.notifier(syncControllerProvider)
      .sendCursor(PresencePoint{canvasPoint.x(), canvasPoint.y()},
                   PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, s.scale);
}

void BrainstormCanvas::backgroundTap() {
  view_->setFocus(Qt::OtherFocusReason);
  state_->update([&] {
    BrainstormCanvasState& s = *state_;
    s.selectedIds.clear();
    s.selectedConnection.reset();
    s.linkSourceId.reset();
    s.linkDragActive = false;
    s.linkSnapTarget.reset();
    s.linkSourceSide.reset();
    s.linkDragPoint.reset();
  });
}

bool BrainstormCanvas::doubleClickAt(QPointF screenPoint) {
  if (state_->penMode) return false;
  for (const MindMapNode& node : displayedNodes_) {
    if (node.shape() != "pen" && screenBoxContains(node, *state_, screenPoint)) return false;
  }
  if (container_.read(brainstormsProvider).empty()) {
    startFirstBrainstorm(screenPoint);
  } else {
    addNodeAt(screenPoint);
  }
  return true;
}

// ---- creating ----

void BrainstormCanvas::addNodeAt(std::optional<QPointF> screenPoint) {
  const std::optional<std::string> brainstormId = container_.read(selectedBrainstormIdProvider);
  if (!state_->readCanEdit() || !brainstormId) return;
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  const QPointF at = state_->toCanvas(screenPoint.value_or(state_->lastPointer));
  const MindMapNode node =
      container_.notifier(nodesProvider).addNode(0, "", *brainstormId, at.x() - 70, at.y() - 30);
  state_->update([&] {
    state_->selectedIds = {node.id()};
    state_->editRequestNodeId = node.id();
  });
}

void BrainstormCanvas::startFirstBrainstorm(QPointF screenPoint) {
  const std::optional<Brainstorm> brainstorm = container_.notifier(brainstormsProvider).addBrainstorm("Untitled");
  if (!brainstorm) return;
  container_.notifier(selectedBrainstormIdProvider).set(brainstorm->id());
  // The new brainstorm's canvas is built in this frame; its first node follows after it.
  QTimer::singleShot(0, this, [this, screenPoint] { addNodeAt(screenPoint); });
}

// ---- node view callbacks ----

std::optional<MindMapNode> BrainstormCanvas::heldNode(const std::string& id) const {
  for (const MindMapNode& node : container_.read(nodesProvider)) {
    if (node.id() == id) return node;
  }
  return std::nullopt;
}

void BrainstormCanvas::showStoredIfRefused(const std::string& id) {
  if (state_->readCanEdit()) return;
  if (NodeView* view = nodeView(id)) view->showStoredNode();
}

NodeViewCallbacks BrainstormCanvas::callbacksFor(const std::string& id) {
  auto nodes = [this]() -> MindMapNodesNotifier& { return container_.notifier(nodesProvider); };
  auto undo = [this]() -> CanvasUndoHistory& { return container_.notifier(canvasUndoProvider); };
  auto senders = [this]() -> SyncController& { return container_.notifier(syncControllerProvider); };
  NodeViewCallbacks callbacks;
  callbacks.onSelect = [this, id] {
    view_->setFocus(Qt::OtherFocusReason);
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    state_->update([&] {
      std::set<std::string>& selection = state_->selectedIds;
      if (shift) {
        if (!selection.erase(id)) selection.insert(id);
      } else {
        selection = {id};
      }
      state_->selectedConnection.reset();
    });
  };
  callbacks.onMoved = [this, id, nodes, undo](double x, double y) {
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
  callbacks.onAutoSize = [this, id, nodes](double width, double height) {
    if (const std::optional<MindMapNode> node = heldNode(id)) {
      nodes().updateNode(node->copyWith({.width = width, .height = height}));
    }
  };
  callbacks.onGestureStart = [id, undo] { undo().beginEdit("gesture:" + id); };
  callbacks.onGestureEnd = [id, undo] { undo().endEdit("gesture:" + id); };
  callbacks.onLiveRect = [this, id, senders](const NodeBox& box) {
    std::map<std::string, NodeBox> live = state_->liveNodeRects.value();
    live[id] = box;
    state_->liveNodeRects.set(std::move(live));
    senders().sendItemDraft(ItemDraft{.itemId = id, .x = box.x, .y = box.y, .width = box.width, .height = box.height});
  };
  callbacks.onLiveEnd = [this, id, senders] {
    senders().sendItemDraft(ItemDraft{.itemId = id});
    if (state_->liveNodeRects.value().contains(id)) {
      std::map<std::string, NodeBox> live = state_->liveNodeRects.value();
      live.erase(id);
      const bool gesturesOver = live.empty();
      state_->liveNodeRects.set(std::move(live));
      // The holder stores synchronously, so the rebuild of the drop ran while the box was still
      // live; the members must hear that the drag is over.
      if (gesturesOver) state_->update([] {});
    }
  };
  callbacks.onRotated = [this, id, nodes, undo](double angle) {
    undo().pushUndoSnapshot();
    if (const std::optional<MindMapNode> node = heldNode(id)) nodes().updateNode(node->copyWith({.rotation = angle}));
    showStoredIfRefused(id);
  };
  callbacks.onLiveRotation = [id, senders](std::optional<double> angle) {
    senders().sendItemDraft(ItemDraft{.itemId = id, .rotation = angle});
  };
  callbacks.onLabelChanged = [this, id, nodes, undo](const std::string& label) {
    undo().pushUndoSnapshot();
    if (const std::optional<MindMapNode> node = heldNode(id)) nodes().updateNode(node->copyWith({.label = label}));
  };
  callbacks.onCopyDrop = [this, id](double x, double y) {
    if (const std::optional<MindMapNode> node = heldNode(id)) clipboard_->duplicateNodeAt(*node, x, y);
  };
  callbacks.onTextCommand = [this, id](const std::string& text) { return slashCommands_->runSlashCommand(id, text); };
  callbacks.onAnchorPressed = [this, id](ConnectionSide side) { connections_->onAnchorPressed(id, side); };
  callbacks.onAnchorDrop = [this, id](ConnectionSide side) { connections_->onAnchorDrop(id, side); };
  callbacks.onEditDone = [this, id] {
    if (state_->editRequestNodeId != id) return;
    state_->update([&] { state_->editRequestNodeId.reset(); });
  };
  callbacks.onEditingChanged = [this, id, undo](bool editing) {
    if (editing) {
      undo().beginEdit("edit:" + id);
    } else {
      // Later: a label change reported by the same event must still fall inside the edit.
      QTimer::singleShot(0, this, [id, undo] { undo().endEdit("edit:" + id); });
    }
    state_->update([] {});
  };
  return callbacks;
}

}  // namespace velmora
