#include "app/canvas/screen/views/brainstorm_canvas.h"

#include "app/canvas/layout/free_node_place.h"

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
#include "app/canvas/screen/views/pen_toolbar_dock.h"
#include "app/canvas/screen/views/node_stacks.h"
#include "app/canvas/screen/views/scene_index_area.h"
#include "app/canvas/screen/views/selection_frame.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/qt_key_events.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/drag/drag_pointer_report.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {

namespace {

constexpr const char* kPicture = "assets/empty/brainstorm.png";
constexpr int kNodePictureCacheKb = 96 * 1024;
constexpr int kConnectionSnapMs = 150;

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
  sceneIndexArea_ = std::make_unique<SceneIndexArea>(*scene_);
  nodeStacks_ = std::make_unique<NodeStacks>(*scene_, canvas_layers::kNodes);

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
  connections_->setStoredIndex([this]() -> const ConnectionIndex* {
    if (contentChanged_ || !connectionIndex_ || !showsCanvas() || !drafts_.empty()) return nullptr;
    return connectionIndex_.get();
  });
  pointerHandlers_ = std::make_unique<CanvasPointerHandlers>(container_, *state_, *connections_);
  multiTransform_ = std::make_unique<MultiTransform>(container_, *state_);
  keyHandler_ = std::make_unique<CanvasKeyHandler>(container_, *state_, *connections_,
                                                   [this](std::optional<QPointF> at) { addNodeAt(at); });
  imageImport_ = std::make_unique<CanvasImageImport>(container_, *state_);
  imageImport_->setDialogParent(this);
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
    if (connectionsLayer_->painter()) setConnectionsPainters();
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
  movingConnectionsLayer_ = new ConnectionsLayer(CanvasView::canvasReach());
  movingConnectionsLayer_->setZValue(canvas_layers::kMovingConnections);
  connectionsLayer_->strokeOnPoolThread();
  movingConnectionsLayer_->strokeOnPoolThread();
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
  for (QGraphicsItem* layer : std::initializer_list<QGraphicsItem*>{connectionsLayer_, movingConnectionsLayer_, marqueeLayer_, strokesLayer_,
                                                                    peerSelectionLayer_, selectionFrame_}) {
    scene_->addItem(layer);
  }
  // What moves without a rebuild repaints its layer directly.
  state_->pointer().liveNodeRects().addListener([this, moving = false](const auto& live) mutable {
    repaintLiveConnections();
    // A drag rebuilds nothing until its drop, so the members hear "dragging" from its first step.
    if (live.empty() == moving) publishPresenceAfterFrame();
    moving = !live.empty();
  });
  state_->pen().pointer().addListener([this](const auto&) { repaintPenCursor(); });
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
      [this](QPointF p) { return view_->viewport()->mapTo(canvasArea_, state_->toScreen(p)); }, state_->view().scale(),
      canvasArea_);
  areaStack->addWidget(peerCursors_);
  peerCursors_->raise();
  // A drag from the sidebar holds the mouse: its moves over the canvas come from the drag.
  new DragPointerReport(view_->viewport(), [this](std::optional<QPoint> position) {
    if (position) {
      pointerHover(*position);
    } else {
      presenceSender(container_).sendCursor(std::nullopt, std::nullopt, 1);
    }
  });
  // Over the canvas but under the toolbars and panels made after it.
  peerMarkers_ = new OffscreenPeerMarkers(
      container_, std::string(),
      [this](QSizeF size) { return state_->visibleCanvasRect(size); },
      [this](QPointF canvasPoint) { state_->centreViewOn(canvasPoint); }, canvasArea_);
  fileDrop_ = new CanvasFileDrop(
      canvasArea_,
      [this](bool over) {
        if (state_->isShown() && state_->pointer().fileDragOver() != over) state_->update([&] { state_->pointer().setFileDragOver(over); });
      },
      [this](const std::vector<std::string>& paths, QPointF at) { imageImport_->dropImageFiles(paths, at); });
  toolbarDock_ = new CanvasToolbarDock(container_, canvasArea_, [this] { return canvasToolbarInputs(container_, *this); });
  minimapDock_ = new CanvasMinimapDock(canvasArea_, [this](QPointF offset) {
    state_->update([&] { state_->view().setOffset(offset); });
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
      .pointerExit = [this] { presenceSender(container_).sendCursor(std::nullopt, std::nullopt, 1); },
      .backgroundTap = [this] { backgroundTap(); },
      .doubleClick = [this](QPointF p) { return doubleClickAt(p); },
      .key =
          [this](QKeyEvent* event, bool down) {
            const std::int64_t key = shortcutKeyEventOf(*event).physicalKey;
            if (key != 0 && down) {
              state_->keys().press(key);
            } else if (key != 0 && !event->isAutoRepeat()) {
              state_->keys().release(key);
            }
            keyHandler_->handle(*event, down);
          },
      .resized =
          [this] {
            const QSizeF size(view_->viewport()->size());
            if (size == state_->view().canvasSize()) return;
            QTimer::singleShot(0, this, [this, size] {
              if (state_->isShown()) state_->update([&] { state_->view().setCanvasSize(size); });
            });
          },
  });

  auto rebuildOnChange = [this](const auto&) {
    contentChanged_ = true;
    otherContentChanged_ = true;
    rebuild();
  };
  subscriptions_.push_back(container_.listen(brainstormsProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(nodesProvider, [this](const auto&) {
    if (!nodesChangedWhatIsShown()) return;
    contentChanged_ = true;
    rebuild();
  }));
  subscriptions_.push_back(container_.listen(presenceProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(paletteProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(shortcutBindingsProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(selectedBrainstormIdProvider, [this](const std::optional<std::string>& id) {
    state_->selectedBrainstormChanged(id);
    contentChanged_ = true;
    otherContentChanged_ = true;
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

// A change of nodes that this page does not show, or the store of what it shows already (a
// holder shows a change before it stores it, then reads back the stored record), leaves the page
// as it is: rebuilding it would cost every node for nothing.
bool BrainstormCanvas::nodesChangedWhatIsShown() const {
  if (contentChanged_ || !showsCanvas()) return true;
  const MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
  const std::optional<std::vector<std::string>> ids = nodes.changedIdsSince(builtNodesRevision_);
  if (!ids) return true;
  const std::optional<std::string>& selected = container_.read(selectedBrainstormIdProvider);
  for (const std::string& id : *ids) {
    if (drafts_.contains(id)) return true;
    const MindMapNode* held = nodes.findNode(id);
    const auto shown = displayedIndex_.find(id);
    if (shown == displayedIndex_.end()) {
      if (held && selected && held->mindmapId() == *selected) return true;
    } else if (!held || !NodeViewInputs::sameNode(*held, displayedNodes_[shown->second])) {
      return true;
    }
  }
  return false;
}

bool BrainstormCanvas::showsCanvas() const { return stack_->currentWidget() == canvasArea_; }

NodeView* BrainstormCanvas::nodeView(const std::string& id) const {
  const auto found = nodeViews_.find(id);
  return found == nodeViews_.end() ? nullptr : found->second;
}

// ---- pointer ----

void BrainstormCanvas::pointerHover(QPointF screenPoint) {
  BrainstormCanvasState& s = *state_;
  s.pointer().moveTo(screenPoint);
  s.pointer().setSeen();
  if (s.pen().active()) s.pen().pointer().set(s.toCanvas(screenPoint));
  const QPointF canvasPoint = s.toCanvas(screenPoint);
  const QRectF visible = s.visibleCanvasRect(s.view().canvasSize());
  presenceSender(container_)
      .sendCursor(PresencePoint{canvasPoint.x(), canvasPoint.y()},
                   PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, s.view().scale());
}

void BrainstormCanvas::backgroundTap() {
  view_->setFocus(Qt::OtherFocusReason);
  state_->update([&] {
    BrainstormCanvasState& s = *state_;
    s.selection().clearNodes();
    s.connectionSelection().clear();
    s.linkDrag().clear();
  });
}

bool BrainstormCanvas::doubleClickAt(QPointF screenPoint) {
  if (state_->pen().active()) return false;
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
  // Before the pointer has been over the canvas its last place is no place: the middle of the view.
  const QPointF fallback = state_->pointer().seen() ? state_->pointer().last() : state_->middleOfView(QSizeF(view_ ? view_->viewport()->size() : size()));
  const QPointF at = state_->toCanvas(screenPoint.value_or(fallback));
  QPointF topLeft(at.x() - 70, at.y() - 30);
  // Without a pointed place the keys would stack each new node on the last one.
  if (!screenPoint) topLeft = freeNodePlace(topLeft, QSizeF(140, 60), displayedNodes_);
  std::optional<MindMapNode> added;
  if (!saveOrTell(this, "The new node", [&] {
        added = container_.notifier(nodesProvider).addNode(0, "", *brainstormId, topLeft.x(), topLeft.y());
      })) {
    return;
  }
  const MindMapNode& node = *added;
  state_->update([&] {
    state_->selection().select({node.id()});
    state_->selection().requestEdit(node.id());
  });
}

void BrainstormCanvas::startFirstBrainstorm(QPointF screenPoint) {
  const std::optional<Brainstorm> brainstorm = container_.notifier(brainstormsProvider).addBrainstorm("Untitled");
  if (!brainstorm) return;
  container_.notifier(selectedBrainstormIdProvider).set(brainstorm->id());
  // The new brainstorm's canvas is built in this frame; its first node follows after it.
  QTimer::singleShot(0, this, [this, screenPoint] { addNodeAt(screenPoint); });
}

}  // namespace velmora
