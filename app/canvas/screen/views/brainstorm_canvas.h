#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_clipboard.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_image_import.h"
#include "app/canvas/screen/canvas_key_handler.h"
#include "app/canvas/screen/canvas_pointer_handlers.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/canvas/screen/slash_commands.h"
#include "app/canvas/screen/views/canvas_docks.h"
#include "app/canvas/screen/views/canvas_node_views.h"
#include "app/canvas/screen/views/canvas_painter_layers.h"
#include "app/canvas/screen/views/canvas_scene_layers.h"
#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QGraphicsScene;
class QStackedLayout;
class QVariantAnimation;

namespace velmora {

class CanvasDocks;
class CanvasInspectorDock;
class CanvasMinimapDock;
class CanvasNodeActions;
class CanvasNodeInspectorDock;
class CanvasNodeViews;
class CanvasSceneLayers;
class CanvasStyleBarDock;
class CanvasToolbarDock;
class CanvasView;
class DropOverlay;
class PeerCursorOverlay;
class EmptyBrainstormHint;
class EmptyCanvasHint;
class NodeView;
class OffscreenPeerMarkers;
class PenToolbarDock;
class SelectionFrame;

// The brainstorm screen: the selected brainstorm of the current space on an endless canvas, or,
// while the space has no brainstorm, the invitation to start one. Its state lives from the
// page's construction to its destruction. The page puts together the handlers of its input, the
// node views, the painted layers and the docks, and hands each change of a watched holder or of
// the state to them.
class BrainstormCanvas : public QWidget {
  Q_OBJECT

 public:
  // `dataFolder` holds the program's assets (the run folder's data/).
  BrainstormCanvas(StateContainer& container, QString dataFolder, QWidget* parent = nullptr);
  ~BrainstormCanvas() override;

  // The run folder's data/ of the running program.
  static QString runDataFolder();

  BrainstormCanvasState& state() { return *state_; }
  CanvasView* canvasView() const { return view_; }
  QGraphicsScene* scene() const { return scene_; }
  EmptyBrainstormHint* emptyBrainstormHint() const { return emptyHint_; }
  EmptyCanvasHint* emptyCanvasHint() const { return docks_->emptyCanvasHint(); }
  CanvasToolbarDock* toolbarDock() const { return docks_->toolbarDock(); }
  CanvasMinimapDock* minimapDock() const { return docks_->minimapDock(); }
  CanvasInspectorDock* inspectorDock() const { return docks_->inspectorDock(); }
  CanvasStyleBarDock* styleBarDock() const { return docks_->styleBarDock(); }
  CanvasNodeInspectorDock* nodeInspectorDock() const { return docks_->nodeInspectorDock(); }
  OffscreenPeerMarkers* peerMarkers() const { return docks_->peerMarkers(); }
  bool showsCanvas() const;
  // The view of a displayed node, or null.
  NodeView* nodeView(const std::string& id) const { return nodeViews_->nodeView(id); }
  const std::vector<MindMapNode>& displayedNodes() const { return nodeViews_->displayed(); }
  CanvasConnections& connections() { return *connections_; }
  CanvasKeyHandler& keyHandler() { return *keyHandler_; }
  ConnectionsLayer* connectionsLayer() const { return layers_->connectionsLayer(); }
  StrokesLayer* strokesLayer() const { return layers_->strokesLayer(); }
  MarqueeLayer* marqueeLayer() const { return layers_->marqueeLayer(); }
  PeerSelectionLayer* peerSelectionLayer() const { return layers_->peerSelectionLayer(); }
  SelectionFrame* selectionFrame() const { return layers_->selectionFrame(); }
  PenToolbarDock& penToolbarDock() { return docks_->penToolbarDock(); }
  MultiTransform& multiTransform() { return *multiTransform_; }
  CanvasImageImport& imageImport() { return *imageImport_; }
  CanvasClipboard& clipboard() { return *clipboard_; }
  SlashCommands& slashCommands() { return *slashCommands_; }
  DropOverlay* dropOverlay() const { return docks_->dropOverlay(); }
  PeerCursorOverlay* peerCursorOverlay() const { return docks_->peerCursorOverlay(); }
  // How far the dragged connection is pulled onto the anchor under it, 0 to 1, and its animation.
  double connectionSnap() const { return layers_->connectionSnap(); }
  QVariantAnimation* snapAnimation() const { return layers_->snapAnimation(); }

  // A 140 × 60 node centred on the screen point (the last pointer position when none), selected
  // and with its editor opening. Nothing for a viewer or without a selected brainstorm.
  void addNodeAt(std::optional<QPointF> screenPoint = std::nullopt);
  // A new "Untitled" brainstorm, selected, whose first node lands at the screen point.
  void startFirstBrainstorm(QPointF screenPoint);

 private:
  void makeState();
  void makeHandlers();
  void makeArea();
  void makeParts();
  void setViewHandlers();
  void listen();
  void rebuild();
  // One build of what the page shows from the holders and its state.
  void build();
  void publishPresenceAfterFrame();
  void backgroundTap();
  bool doubleClickAt(QPointF screenPoint);
  void pointerHover(QPointF screenPoint);
  void updateCursor();

  // Declared in the order they end in reverse: the state goes last, after every part that reaches
  // it; the listeners go first.
  StateContainer& container_;
  QString dataFolder_;
  QGraphicsScene* scene_ = nullptr;
  std::unique_ptr<BrainstormCanvasState> state_;
  std::unique_ptr<CanvasConnections> connections_;
  std::unique_ptr<CanvasPointerHandlers> pointerHandlers_;
  std::unique_ptr<CanvasKeyHandler> keyHandler_;
  std::unique_ptr<MultiTransform> multiTransform_;
  std::unique_ptr<CanvasImageImport> imageImport_;
  std::unique_ptr<CanvasClipboard> clipboard_;
  std::unique_ptr<SlashCommands> slashCommands_;
  QStackedLayout* stack_ = nullptr;
  EmptyBrainstormHint* emptyHint_ = nullptr;
  QWidget* canvasArea_ = nullptr;
  QStackedLayout* areaStack_ = nullptr;
  CanvasView* view_ = nullptr;
  std::unique_ptr<CanvasNodeActions> nodeActions_;
  std::unique_ptr<CanvasNodeViews> nodeViews_;
  std::unique_ptr<CanvasSceneLayers> layers_;
  std::unique_ptr<CanvasDocks> docks_;
  // A watched holder changed since the last build: the displayed nodes are taken again.
  // Otherwise a build that changed only the view moves the scene and touches no node view.
  bool contentChanged_ = true;
  // Something other than the nodes changed what the page shows since the last build.
  bool otherContentChanged_ = true;
  bool rebuilding_ = false;
  bool rebuildAgain_ = false;
  std::vector<Subscription> subscriptions_;
  // Hears the state's changes while the page is whole.
  std::unique_ptr<QObject> stateListener_;
};

}  // namespace velmora
