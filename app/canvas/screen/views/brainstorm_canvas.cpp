/*
 * Builds the canvas page and joins its parts. Pointer and key events go from the view to the
 * handlers, which change the canvas state or the stored nodes; such changes come back through
 * listeners as a rebuild that brings the node views, layers and docks up to date. contentChanged_
 * and otherContentChanged_ carry from the listeners to build how much has to be refreshed. Work
 * that has to wait until the current call is over is posted with a zero timer and checks again
 * whether the canvas is still shown where that matters.
 */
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
#include "app/canvas/screen/views/canvas_connection_properties_dock.h"
#include "app/canvas/screen/views/canvas_message_bar.h"
#include "app/canvas/screen/views/canvas_minimap_dock.h"
#include "app/canvas/screen/views/canvas_node_properties_dock.h"
#include "app/canvas/screen/views/canvas_style_bar_dock.h"
#include "app/canvas/screen/views/canvas_toolbar_actions.h"
#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/canvas/screen/views/canvas_node_actions.h"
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
// QPixmapCache counts in kilobytes, so this is 96 MB. The constructor takes the larger of this and
// the present limit, because the cache is shared by the whole program.
constexpr int kNodePictureCacheKb = 96 * 1024;

// An editable text holds the focus: a text widget, or the label editor inside the canvas scene.
bool focusIsEditableText() {
  // Walks from the focus widget up through its parents. The first text widget found decides by its
  // read-only flag, and its own parents are not asked.
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (auto* graphics = qobject_cast<QGraphicsView*>(widget)) {
      if (!graphics->scene()) continue;
      // A label edited inside the scene is an item, not a widget, so it is found through the
      // scene's own focus item.
      for (QGraphicsItem* item = graphics->scene()->focusItem(); item; item = item->parentItem()) {
        auto* textItem = dynamic_cast<QGraphicsTextItem*>(item);
        if (textItem && textItem->textInteractionFlags().testFlag(Qt::TextEditable)) return true;
      }
    }
  }
  return false;
}

// The scale handlers get no modifiers with their call, so the keyboard is asked at that moment.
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
  // The order matters: the handlers take references to the state, makeParts uses the view and the
  // handlers, and rebuild needs the layers and docks.
  makeState();
  makeHandlers();
  makeArea();
  makeParts();
  setViewHandlers();
  listen();
  rebuild();
  // Posted, so that start runs from the event loop once the constructor has returned.
  QTimer::singleShot(0, this, [this] { state_->start(); });
}

BrainstormCanvas::~BrainstormCanvas() = default;

void BrainstormCanvas::makeState() {
  state_ = std::make_unique<BrainstormCanvasState>(
      container_, CanvasViewHooks{
                      .canvasAreaSize = [this]() -> std::optional<QSizeF> {
                        // The state is made before the view, hence the null check; a view not laid
                        // out yet has no size worth reporting.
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
  // The connection hangs on this object, so destroying it alone ends the rebuilds that the state
  // asks for.
  stateListener_ = std::make_unique<QObject>();
  connect(state_.get(), &BrainstormCanvasState::changed, stateListener_.get(), [this] { rebuild(); });
}

void BrainstormCanvas::makeHandlers() {
  connections_ = std::make_unique<CanvasConnections>(container_, *state_);
  // layers_ is made later, in makeParts; the lambda reads it only when asked. A null answer tells
  // the connections that no up-to-date list is at hand.
  connections_->setShownIndex([this]() -> const ConnectionIndex* {
    // Only while the built list is what the holders hold now.
    if (contentChanged_ || !layers_->connectionIndex() || !showsCanvas()) return nullptr;
    return layers_->connectionIndex().get();
  });
  // Stricter than the shown index: while the node views show drafts, the built list may differ
  // from what is stored, so it is withheld.
  connections_->setStoredIndex([this]() -> const ConnectionIndex* {
    if (contentChanged_ || !layers_->connectionIndex() || !showsCanvas() || nodeViews_->showsDrafts()) return nullptr;
    return layers_->connectionIndex().get();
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
}

void BrainstormCanvas::makeArea() {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  emptyHint_ = new EmptyBrainstormHint(dataFolder_ + "/" + kPicture, QStringLiteral("Double-click anywhere to start"),
                                       [this](QPointF p) { startFirstBrainstorm(p); }, this);
  canvasArea_ = new QWidget(this);
  areaStack_ = new QStackedLayout(canvasArea_);
  // All widgets of this stack stay visible at once, so others can lie over the view. The outer
  // stack_ shows one page at a time.
  areaStack_->setStackingMode(QStackedLayout::StackAll);
  areaStack_->setContentsMargins(0, 0, 0, 0);
  view_ = new CanvasView(scene_, canvasArea_);
  // A press on a floating panel (a slider, a stepper, a toolbar button) gives the keyboard to the
  // canvas, not to a focusable window around it, so Escape and the canvas keys work on at once.
  // Text fields in the panels take the focus themselves first.
  canvasArea_->setFocusPolicy(Qt::ClickFocus);
  canvasArea_->setFocusProxy(view_);
}

void BrainstormCanvas::makeParts() {
  // The node views ask the actions for callbacks, and the actions look views up by id. Both go
  // through lambdas, so neither needs the other to be complete while it is made.
  nodeActions_ = std::make_unique<CanvasNodeActions>(
      container_, *state_, *this,
      CanvasNodeActions::Parts{*view_, *clipboard_, *slashCommands_, *connections_,
                               [this](const std::string& id) { return nodeView(id); }});
  nodeViews_ = std::make_unique<CanvasNodeViews>(container_, *state_, *scene_, *this,
                                                 [this](const std::string& id) { return nodeActions_->callbacksFor(id); });
  layers_ = std::make_unique<CanvasSceneLayers>(
      container_, *state_, *scene_, *view_, *this,
      SelectionFrameCallbacks{
          .onStart = [this] { multiTransform_->startMultiTransform(); },
          .onMove = [this](QPointF delta) { multiTransform_->moveMultiTransform(delta); },
          .onScale = [this](double factor) { multiTransform_->scaleMultiTransform(factor); },
          .onEnd = [this] { multiTransform_->endMultiTransform(); },
      });
  // What moves without a rebuild repaints its layer directly.
  state_->pointer().liveNodeRects().addListener([this, moving = false](const auto& live) mutable {
    layers_->repaintLiveConnections();
    // A drag rebuilds nothing until its drop, so the members hear "dragging" from its first step.
    if (live.empty() == moving) publishPresenceAfterFrame();
    // Remembers the previous call, so the test above holds only on a switch: boxes appear (not
    // empty, was not moving) or vanish (empty, was moving). The steps in between publish nothing.
    moving = !live.empty();
  });
  state_->pen().pointer().addListener([this](const auto&) { layers_->repaintPenCursor(); });
  docks_ = std::make_unique<CanvasDocks>(
      container_, *state_, *connections_, *canvasArea_, *areaStack_, *view_,
      CanvasDocks::Actions{
          .toolbarInputs = [this] { return canvasToolbarInputs(container_, *this); },
          .deleteSelection = [this] { keyHandler_->deleteSelectedNodes(); },
          .pickImage = [this](const MindMapNode& node) { imageImport_->pickImageForNode(node, true); },
          .dropImageFiles = [this](const std::vector<std::string>& paths,
                                   QPointF at) { imageImport_->dropImageFiles(paths, at); },
      });
  // A drag from the sidebar holds the mouse: its moves over the canvas come from the drag.
  new DragPointerReport(view_->viewport(), [this](std::optional<QPoint> position) {
    if (position) {
      pointerHover(*position);
    } else {
      // With no position the members are sent an empty cursor, as in pointerExit below.
      presenceSender(container_).sendCursor(std::nullopt, std::nullopt, 1);
    }
  });
  // One of these two pages is current at a time, and showsCanvas tells which.
  stack_->addWidget(emptyHint_);
  stack_->addWidget(canvasArea_);
}

void BrainstormCanvas::setViewHandlers() {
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
            // Events without a physical key code skip the tracking but still reach the key
            // handler. The tracking comes first, so the handler runs with the held keys already up
            // to date.
            const std::int64_t key = shortcutKeyEventOf(*event).physicalKey;
            if (key != 0 && down) {
              // A held key may arrive as repeated presses and releases. The repeated releases are
              // ignored below, or the key would count as let go while it is still down.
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
            // Stored after the resize event has returned, with the size taken now. If the canvas
            // is no longer shown by then, the state is left alone.
            QTimer::singleShot(0, this, [this, size] {
              if (state_->isShown()) state_->update([&] { state_->view().setCanvasSize(size); });
            });
          },
  });
}

void BrainstormCanvas::listen() {
  // Sets both flags, while a change of nodes sets only contentChanged_. build passes the two on
  // separately, so a change of nodes alone can be told from one of theme, members or shortcuts.
  auto rebuildOnChange = [this](const auto&) {
    contentChanged_ = true;
    otherContentChanged_ = true;
    rebuild();
  };
  subscriptions_.push_back(container_.listen(brainstormsProvider, rebuildOnChange));
  // The node views are asked only when no change is pending and the canvas is up. Otherwise the
  // rebuild runs in any case.
  subscriptions_.push_back(container_.listen(nodesProvider, [this](const auto&) {
    // A change of nodes that this page does not show leaves the page as it is.
    if (!contentChanged_ && showsCanvas() && !nodeViews_->nodesChangedWhatIsShown()) return;
    contentChanged_ = true;
    rebuild();
  }));
  subscriptions_.push_back(container_.listen(presenceProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(paletteProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(shortcutBindingsProvider, rebuildOnChange));
  subscriptions_.push_back(container_.listen(selectedBrainstormIdProvider, [this](const std::optional<std::string>& id) {
    // The state hears of the switch before the rebuild, which reads scale, offset and selection
    // from it.
    state_->selectedBrainstormChanged(id);
    contentChanged_ = true;
    otherContentChanged_ = true;
    rebuild();
  }));
}

bool BrainstormCanvas::showsCanvas() const { return stack_->currentWidget() == canvasArea_; }

// ---- build ----

void BrainstormCanvas::rebuild() {
  // Building can itself cause a change that asks for a rebuild. Such a call only leaves a note,
  // and the loop builds once more when the pass is done, however many requests came in. Without
  // this, build would start again inside itself with half of its parts updated.
  if (rebuilding_) {
    rebuildAgain_ = true;
    return;
  }
  rebuilding_ = true;
  do {
    rebuildAgain_ = false;
    build();
  } while (rebuildAgain_);
  rebuilding_ = false;
}

void BrainstormCanvas::build() {
  state_->scheduleViewSave();
  const ThemePalette& palette = container_.read(paletteProvider);
  const std::vector<Brainstorm>& brainstorms = container_.read(brainstormsProvider);
  if (brainstorms.empty()) {
    // The change flags are left as they are on this path. The next build that finds a brainstorm
    // counts as changed content anyway, because the canvas is not the current page.
    nodeViews_->clear();
    stack_->setCurrentWidget(emptyHint_);
    emptyHint_->update();
    return;
  }
  const std::optional<std::string>& selected = container_.read(selectedBrainstormIdProvider);
  // The selected id may be missing from the list. The canvas page is then still shown, but the
  // view is not interactive.
  const bool brainstormShown =
      selected && std::any_of(brainstorms.begin(), brainstorms.end(),
                              [&](const Brainstorm& brainstorm) { return brainstorm.id() == *selected; });
  // Worked out before setCurrentWidget below, which would make showsCanvas true and hide that the
  // canvas is only now replacing the hint.
  const bool contentChanged = contentChanged_ || !showsCanvas();
  const std::optional<std::vector<std::string>> patched =
      nodeViews_->takeNodes(contentChanged, otherContentChanged_, showsCanvas(), brainstormShown, selected);
  publishPresenceAfterFrame();
  // The connection being drawn goes to the members after the frame, once per change of its key.
  QTimer::singleShot(0, this, [this] {
    if (state_->isShown()) connections_->refreshLinkDraft();
  });

  stack_->setCurrentWidget(canvasArea_);
  view_->setBackgroundColor(palette.preset.page);
  view_->setView(state_->view().scale(), state_->view().offset());
  view_->setInteractive(brainstormShown);
  nodeViews_->show(contentChanged, otherContentChanged_, brainstormShown, palette, patched);
  // Kept for the docks, which are refreshed after both flags are cleared.
  const bool docksChanged = contentChanged || otherContentChanged_;
  // Cleared once the node views have used them and before the layers and docks run, so a change
  // reported during those sets them anew for the next pass.
  contentChanged_ = false;
  otherContentChanged_ = false;

  view_->setGrid(GridPainter{state_->view().offset(), state_->view().scale(), palette.preset.grid});
  // Without a patch list the layers get a null pointer. The positions live in this local, so the
  // pointer holds only while build runs.
  const std::optional<ConnectionIndex::ListChange> patchedAt =
      patched ? std::optional(nodeViews_->patchedPositions(*patched)) : std::nullopt;
  layers_->build(palette, brainstormShown, contentChanged, nodeViews_->displayed(), patchedAt ? &*patchedAt : nullptr);
  layers_->buildSelectionFrame(palette, brainstormShown);
  layers_->followSnapTarget();
  // Comes after the layers, because the docks take the shown nodes from them.
  docks_->refresh(brainstormShown, selected, nodeViews_->displayed(), layers_->shownNodes(), docksChanged);
  updateCursor();
}

void BrainstormCanvas::publishPresenceAfterFrame() {
  // Selection and dragging are read now and captured, so the posted call sends them as they were
  // at this point; whether text is being edited is read only when it runs.
  const std::vector<std::string> ids(state_->selection().ids().begin(), state_->selection().ids().end());
  const bool dragging = !state_->pointer().liveNodeRects().value().empty();
  QTimer::singleShot(0, this, [this, ids, dragging] {
    if (!state_->isShown()) return;
    std::optional<PeerActivity> activity;
    // An empty selection goes out without an activity. Otherwise dragging wins over editing, and
    // editing over merely selected.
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
  // The first state that applies wins: an active pen hides the system cursor even during a pan, as
  // the layers paint a pen cursor of their own.
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (s.pen().active()) {
    shape = Qt::BlankCursor;
  } else if (s.pointer().panning()) {
    shape = Qt::ClosedHandCursor;
  } else if (s.linkDrag().sourceId()) {
    shape = Qt::CrossCursor;
  } else if (s.pointer().hoveredConnection()) {
    shape = Qt::PointingHandCursor;
  }
  // This runs on every build of the canvas, so the cursor is set only when its shape differs.
  if (view_->viewport()->cursor().shape() != shape) view_->viewport()->setCursor(shape);
}

// ---- pointer ----

void BrainstormCanvas::pointerHover(QPointF screenPoint) {
  BrainstormCanvasState& s = *state_;
  s.pointer().moveTo(screenPoint);
  // From here on addNodeAt may use the pointer's last place.
  s.pointer().setSeen();
  // Kept in canvas units, unlike pointer() above, which holds the screen point. Its listener
  // repaints the pen cursor without a rebuild.
  if (s.pen().active()) s.pen().pointer().set(s.toCanvas(screenPoint));
  const QPointF canvasPoint = s.toCanvas(screenPoint);
  const QRectF visible = s.visibleCanvasRect(s.view().canvasSize());
  presenceSender(container_)
      .sendCursor(PresencePoint{canvasPoint.x(), canvasPoint.y()},
                   PresenceRect{visible.x(), visible.y(), visible.width(), visible.height()}, s.view().scale());
}

void BrainstormCanvas::backgroundTap() {
  view_->setFocus(Qt::OtherFocusReason);
  // Nodes, connections and a started link are all dropped in one update.
  state_->update([&] {
    BrainstormCanvasState& s = *state_;
    s.selection().clearNodes();
    s.connectionSelection().clear();
    s.linkDrag().clear();
  });
}

bool BrainstormCanvas::doubleClickAt(QPointF screenPoint) {
  if (state_->pen().active()) return false;
  // A pen stroke's box does not count as a hit, so a double click inside one still adds a node. On
  // another node the answer is false and nothing is added.
  for (const MindMapNode& node : nodeViews_->displayed()) {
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
  // Taken before addNode, so the snapshot does not yet contain the new node.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  // Before the pointer has been over the canvas its last place is no place: the middle of the view.
  const CanvasPointerState& pointer = state_->pointer();
  const QPointF fallback =
      pointer.seen() ? pointer.last() : state_->middleOfView(QSizeF(view_ ? view_->viewport()->size() : size()));
  const QPointF at = state_->toCanvas(screenPoint.value_or(fallback));
  // Half of the 140 by 60 box used below, which centres the box on the place: a double click at
  // canvas point 300, 200 gives the top left 230, 170.
  QPointF topLeft(at.x() - 70, at.y() - 30);
  // Without a pointed place the keys would stack each new node on the last one.
  if (!screenPoint) topLeft = freeNodePlace(topLeft, QSizeF(140, 60), nodeViews_->displayed());
  // Carries the node out of the write callback. When saveOrTell returns false the method ends
  // before `*added` is read.
  std::optional<MindMapNode> added;
  if (!saveOrTell(this, "The new node", [&] {
        added = container_.notifier(nodesProvider).addNode(0, "", *brainstormId, topLeft.x(), topLeft.y());
      })) {
    return;
  }
  const MindMapNode& node = *added;
  // Selected and asked to open for editing in one update, so its text can be typed at once.
  state_->update([&] {
    state_->selection().select({node.id()});
    state_->selection().requestEdit(node.id());
  });
}

void BrainstormCanvas::startFirstBrainstorm(QPointF screenPoint) {
  const std::optional<Brainstorm> brainstorm = container_.notifier(brainstormsProvider).addBrainstorm("Untitled");
  if (!brainstorm) return;
  // Must come before addNodeAt, which does nothing without a selected brainstorm. Setting it also
  // runs the listener that rebuilds the page.
  container_.notifier(selectedBrainstormIdProvider).set(brainstorm->id());
  // The new brainstorm's canvas is built in this frame; its first node follows after it.
  QTimer::singleShot(0, this, [this, screenPoint] { addNodeAt(screenPoint); });
}

}  // namespace velmora
