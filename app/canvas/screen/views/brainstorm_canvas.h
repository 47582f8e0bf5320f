#pragma once

#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "app/canvas/painters/connections_painter.h"
#include "app/canvas/painters/peer_selection_painter.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_clipboard.h"
#include "app/canvas/screen/canvas_connections.h"
#include "app/canvas/screen/canvas_image_import.h"
#include "app/canvas/screen/canvas_key_handler.h"
#include "app/canvas/screen/canvas_pointer_handlers.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/canvas/screen/slash_commands.h"
#include "app/canvas/screen/views/canvas_painter_layers.h"
#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QGraphicsScene;
class QStackedLayout;
class QVariantAnimation;

namespace velmora {

class CanvasFileDrop;
class CanvasInspectorDock;
class CanvasMinimapDock;
class CanvasNodeInspectorDock;
class CanvasStyleBarDock;
class CanvasToolbarDock;
class CanvasView;
class DropOverlay;
class PeerCursorOverlay;
class EmptyBrainstormHint;
class EmptyCanvasHint;
struct ThemePalette;
class NodeView;
class OffscreenPeerMarkers;
class PenToolbarDock;
class SelectionFrame;
class SceneIndexArea;
class NodeStacks;
struct NodeViewInputs;
struct NodeViewCallbacks;

// The brainstorm screen: the selected brainstorm of the current space on an endless canvas, or,
// while the space has no brainstorm, the invitation to start one. Its state lives from the
// page's construction to its destruction; every change of a watched holder or of the state
// rebuilds the shown parts from them.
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
  EmptyCanvasHint* emptyCanvasHint() const { return canvasHint_; }
  CanvasToolbarDock* toolbarDock() const { return toolbarDock_; }
  CanvasMinimapDock* minimapDock() const { return minimapDock_; }
  CanvasInspectorDock* inspectorDock() const { return inspectorDock_; }
  CanvasStyleBarDock* styleBarDock() const { return styleBarDock_; }
  CanvasNodeInspectorDock* nodeInspectorDock() const { return nodeInspectorDock_; }
  OffscreenPeerMarkers* peerMarkers() const { return peerMarkers_; }
  bool showsCanvas() const;
  // The view of a displayed node, or null.
  NodeView* nodeView(const std::string& id) const;
  const std::vector<MindMapNode>& displayedNodes() const { return displayedNodes_; }
  CanvasConnections& connections() { return *connections_; }
  CanvasKeyHandler& keyHandler() { return *keyHandler_; }
  ConnectionsLayer* connectionsLayer() const { return connectionsLayer_; }
  StrokesLayer* strokesLayer() const { return strokesLayer_; }
  MarqueeLayer* marqueeLayer() const { return marqueeLayer_; }
  PeerSelectionLayer* peerSelectionLayer() const { return peerSelectionLayer_; }
  SelectionFrame* selectionFrame() const { return selectionFrame_; }
  PenToolbarDock& penToolbarDock() { return *penToolbarDock_; }
  MultiTransform& multiTransform() { return *multiTransform_; }
  CanvasImageImport& imageImport() { return *imageImport_; }
  CanvasClipboard& clipboard() { return *clipboard_; }
  SlashCommands& slashCommands() { return *slashCommands_; }
  DropOverlay* dropOverlay() const { return dropOverlay_; }
  PeerCursorOverlay* peerCursorOverlay() const { return peerCursors_; }
  // How far the dragged connection is pulled onto the anchor under it, 0 to 1, and its animation.
  double connectionSnap() const { return connectionSnap_; }
  QVariantAnimation* snapAnimation() const { return snapAnimation_; }

  // A 140 × 60 node centred on the screen point (the last pointer position when none), selected
  // and with its editor opening. Nothing for a viewer or without a selected brainstorm.
  void addNodeAt(std::optional<QPointF> screenPoint = std::nullopt);
  // A new "Untitled" brainstorm, selected, whose first node lands at the screen point.
  void startFirstBrainstorm(QPointF screenPoint);

 private:
  void rebuild();
  bool nodesChangedWhatIsShown() const;
  std::optional<std::vector<std::string>> patchChangedNodes();
  // With the same nodes as the last build (`sameNodes`), only the page's state changed: a view
  // whose state is the same but for the view transform and the connection drag's pointer takes
  // those alone.
  void syncNodeViews(const std::vector<MindMapNode>& displayed, bool sameNodes);
  bool sameStateButViewAndPointer(const NodeViewInputs& shown, const std::string& id) const;
  // A zoom changes how every view measures its anchors: they all take it. A pan alone moves the
  // scene under the views, which keep the offset they had: they measure nothing against it but
  // the connection drag's pointer, and the views that do take the offset from followLinkDrag.
  void followViewTransform();
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> colorPreviewsFor(bool selected) const;
  NodeViewInputs inputsFor(const MindMapNode& node) const;
  // What the node views' inputs depend on besides their node and the view transform.
  struct NodeInputsKey {
    std::set<std::string> selectedIds;
    bool linkDragActive = false;
    std::optional<std::string> linkSourceId;
    std::optional<QPointF> linkDragPoint;
    std::optional<ColorPreview> colorPreview;
    std::optional<std::string> editRequestNodeId;
    bool penMode = false;
    friend bool operator==(const NodeInputsKey&, const NodeInputsKey&) = default;
  };
  NodeInputsKey nodeInputsKey() const;
  // A build in which only the connection drag changed (its start, pointer or end): it shows on a
  // view only near its pointer and on its source, so only the views it was or comes near (found
  // through the scene's index) and the source take it; the others keep what they had.
  static bool onlyLinkDragChanged(const NodeInputsKey& built, const NodeInputsKey& now);
  void followLinkDrag();
  // Notes the node's box in the displayed nodes' bounds.
  void noteBox(const MindMapNode& node);
  NodeViewCallbacks callbacksFor(const std::string& id);
  void publishPresenceAfterFrame();
  // The painters of this build; lists they compare by identity are new objects only when their
  // content changed.
  // `patchedAt`: the positions of the nodes a patch changed in place, when the build patched.
  void buildPainterLayers(const ThemePalette& palette, bool brainstormShown, bool contentChanged,
                          const std::vector<std::size_t>* patchedAt);
  ConnectionsPainter connectionsPainter() const;
  // Repaints the connections of the nodes a gesture moves live, and no others.
  void repaintLiveConnections();
  // The settled and the moving connections layer, from one painter.
  void setConnectionsPainters();
  // Repaints the pen cursor's ring where it was and where it is.
  void repaintPenCursor();
  // A rectangle of view pixels in scene units, a pixel wider on each side; empty stays empty.
  QRectF sceneRectOfViewRect(const QRectF& rect) const;
  void followSnapTarget();
  void buildSelectionFrame(const ThemePalette& palette, bool brainstormShown);
  void backgroundTap();
  bool doubleClickAt(QPointF screenPoint);
  void pointerHover(QPointF screenPoint);
  void updateCursor();
  // The node of the holder (as stored, without drafts), if it still exists.
  std::optional<MindMapNode> heldNode(const std::string& id) const;
  // A change the holder refused (a viewer) leaves the view showing the stored node.
  void showStoredIfRefused(const std::string& id);
  void disposeNodeViews();

  StateContainer& container_;
  QString dataFolder_;
  std::unique_ptr<BrainstormCanvasState> state_;
  std::unique_ptr<CanvasConnections> connections_;
  std::unique_ptr<CanvasPointerHandlers> pointerHandlers_;
  std::unique_ptr<CanvasKeyHandler> keyHandler_;
  std::unique_ptr<MultiTransform> multiTransform_;
  std::unique_ptr<CanvasImageImport> imageImport_;
  std::unique_ptr<CanvasClipboard> clipboard_;
  std::unique_ptr<SlashCommands> slashCommands_;
  CanvasFileDrop* fileDrop_ = nullptr;
  DropOverlay* dropOverlay_ = nullptr;
  PeerCursorOverlay* peerCursors_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  EmptyBrainstormHint* emptyHint_ = nullptr;
  QWidget* canvasArea_ = nullptr;
  QGraphicsScene* scene_ = nullptr;
  std::unique_ptr<SceneIndexArea> sceneIndexArea_;
  std::unique_ptr<NodeStacks> nodeStacks_;
  // The box of the displayed nodes (canvas units), which the scene's index covers.
  QRectF displayedBounds_;
  // The longest side of a displayed node: how far a rotated node's box reaches past its
  // scene box at most.
  double longestNodeSide_ = 0;
  // The views that hold some of the connection drag's state, to be taken back at its end.
  std::vector<std::string> linkDragViews_;
  CanvasView* view_ = nullptr;
  EmptyCanvasHint* canvasHint_ = nullptr;
  CanvasToolbarDock* toolbarDock_ = nullptr;
  CanvasMinimapDock* minimapDock_ = nullptr;
  CanvasInspectorDock* inspectorDock_ = nullptr;
  CanvasStyleBarDock* styleBarDock_ = nullptr;
  CanvasNodeInspectorDock* nodeInspectorDock_ = nullptr;
  OffscreenPeerMarkers* peerMarkers_ = nullptr;
  std::unordered_map<std::string, NodeView*> nodeViews_;
  // The connections in two layers: the settled ones, kept in a cached picture, and those a
  // gesture moves with the connection being drawn, so a drag repaints only what it moves.
  ConnectionsLayer* connectionsLayer_ = nullptr;
  ConnectionsLayer* movingConnectionsLayer_ = nullptr;
  StrokesLayer* strokesLayer_ = nullptr;
  MarqueeLayer* marqueeLayer_ = nullptr;
  PeerSelectionLayer* peerSelectionLayer_ = nullptr;
  SelectionFrame* selectionFrame_ = nullptr;
  std::unique_ptr<PenToolbarDock> penToolbarDock_;
  QVariantAnimation* snapAnimation_ = nullptr;
  double connectionSnap_ = 0;
  double snapGoal_ = 0;
  std::shared_ptr<const std::vector<MindMapNode>> shownNodes_;
  std::shared_ptr<const std::vector<MindMapNode>> shownPenNodes_;
  std::shared_ptr<const std::vector<PenStrokeShape>> shownPenShapes_;
  std::shared_ptr<const ConnectionIndex> connectionIndex_;
  // The nodes moving live at the last repaint of their connections and where those reached
  // (scene units), and where the pen cursor's ring was.
  std::vector<std::string> liveIds_;
  QRectF liveReach_;
  QRectF penCursorReach_;
  std::shared_ptr<const std::set<std::string>> shownSelection_;
  std::shared_ptr<const std::vector<QPointF>> shownStroke_;
  std::shared_ptr<const std::vector<PeerLinkDraft>> peerDrafts_;
  std::shared_ptr<const std::vector<PeerMarquee>> peerMarquees_;
  std::map<std::string, bool> peerSelections_;
  std::vector<MindMapNode> displayedNodes_;
  std::map<std::string, ItemDraft> drafts_;
  // A watched holder changed since the last build: the displayed nodes are taken again.
  // Otherwise a build that changed only the view moves the scene and touches no node view.
  bool contentChanged_ = true;
  // Something other than the nodes changed what the page shows since the last build.
  bool otherContentChanged_ = true;
  // The nodes holder's revision that displayedNodes_ was read at, and where each id stands there.
  std::uint64_t builtNodesRevision_ = 0;
  std::unordered_map<std::string, std::size_t> displayedIndex_;
  std::optional<NodeInputsKey> builtKey_;
  // The zoom every node view has.
  double viewsZoom_ = 0;
  std::vector<Subscription> subscriptions_;
  bool rebuilding_ = false;
  bool rebuildAgain_ = false;
};

}  // namespace velmora
