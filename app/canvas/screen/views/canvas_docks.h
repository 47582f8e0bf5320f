#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointF>

#include "app/canvas/screen/views/canvas_toolbar_dock.h"
#include "app/data/records/mind_map_node.h"

class QStackedLayout;
class QWidget;

namespace velmora {

class BrainstormCanvasState;
class CanvasConnections;
class CanvasFileDrop;
class CanvasInspectorDock;
class CanvasMinimapDock;
class CanvasNodeInspectorDock;
class CanvasStyleBarDock;
class CanvasView;
class DropOverlay;
class EmptyCanvasHint;
class OffscreenPeerMarkers;
class PeerCursorOverlay;
class PenToolbarDock;
class StateContainer;

// What floats over the canvas: the toolbar, the pen toolbar, the connection and node inspectors,
// the quick style bar, the minimap, the members' markers and cursors, the empty-canvas hint and
// the file drop with its overlay. Those that show where the view is follow every build; the others
// refresh only when what they show changed.
class CanvasDocks {
 public:
  struct Actions {
    CanvasToolbarDock::InputsSource toolbarInputs;
    std::function<void()> deleteSelection;
    std::function<void(const MindMapNode&)> pickImage;
    std::function<void(const std::vector<std::string>&, QPointF)> dropImageFiles;
  };

  // The docks go over `view` in `area`, whose `areaStack` lays the hint, the view and the overlays
  // one over another.
  CanvasDocks(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections, QWidget& area,
              QStackedLayout& areaStack, CanvasView& view, Actions actions);
  ~CanvasDocks();
  CanvasDocks(const CanvasDocks&) = delete;
  CanvasDocks& operator=(const CanvasDocks&) = delete;

  // `contentChanged`: the holders changed what the page shows since the last build, so every
  // dock takes it; otherwise the docks that show only the page's state take it when it changed.
  void refresh(bool brainstormShown, const std::optional<std::string>& selected,
               const std::vector<MindMapNode>& displayed,
               const std::shared_ptr<const std::vector<MindMapNode>>& shownNodes, bool contentChanged);

  EmptyCanvasHint* emptyCanvasHint() const { return canvasHint_.get(); }
  CanvasToolbarDock* toolbarDock() const { return toolbarDock_.get(); }
  CanvasMinimapDock* minimapDock() const { return minimapDock_.get(); }
  CanvasInspectorDock* inspectorDock() const { return inspectorDock_.get(); }
  CanvasStyleBarDock* styleBarDock() const { return styleBarDock_.get(); }
  CanvasNodeInspectorDock* nodeInspectorDock() const { return nodeInspectorDock_.get(); }
  OffscreenPeerMarkers* peerMarkers() const { return peerMarkers_.get(); }
  PenToolbarDock& penToolbarDock() { return *penToolbarDock_; }
  DropOverlay* dropOverlay() const { return dropOverlay_.get(); }
  PeerCursorOverlay* peerCursorOverlay() const { return peerCursors_.get(); }

 private:
  // What the docks that do not follow the view read of the page's state besides the groups whose
  // signals they hear (the selections, the pen, the layout run).
  struct Shown {
    bool brainstormShown = false;
    double scale = 0;
    bool fileDragOver = false;
    bool linkDragActive = false;
    bool liveBoxes = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown shownNow(bool brainstormShown) const;
  void makeOverlays(QWidget& area, QStackedLayout& areaStack, CanvasView& view);
  void makeDocks(QWidget& area, CanvasConnections& connections, Actions actions);
  void refreshHints(bool brainstormShown, bool nodesShown);

  StateContainer& container_;
  BrainstormCanvasState& state_;
  std::optional<Shown> shown_;
  // A group the docks show changed since their last refresh.
  bool groupsChanged_ = false;
  // Hears those groups for as long as the docks live.
  std::unique_ptr<QObject> groupListener_ = std::make_unique<QObject>();
  // Declared in the order they end in reverse: the file drop and the toolbar, which reach the page's
  // state from outside events, go first.
  std::unique_ptr<EmptyCanvasHint> canvasHint_;
  std::unique_ptr<DropOverlay> dropOverlay_;
  std::unique_ptr<PeerCursorOverlay> peerCursors_;
  std::unique_ptr<OffscreenPeerMarkers> peerMarkers_;
  std::unique_ptr<CanvasMinimapDock> minimapDock_;
  std::unique_ptr<CanvasInspectorDock> inspectorDock_;
  std::unique_ptr<CanvasStyleBarDock> styleBarDock_;
  std::unique_ptr<CanvasNodeInspectorDock> nodeInspectorDock_;
  std::unique_ptr<CanvasToolbarDock> toolbarDock_;
  std::unique_ptr<PenToolbarDock> penToolbarDock_;
  std::unique_ptr<CanvasFileDrop> fileDrop_;
};

}  // namespace velmora
