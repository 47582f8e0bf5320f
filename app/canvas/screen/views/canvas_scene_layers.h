#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QRectF>

#include "app/canvas/painters/connections_painter.h"
#include "app/canvas/painters/peer_selection_painter.h"
#include "app/canvas/screen/views/canvas_painter_layers.h"
#include "app/canvas/screen/views/selection_frame.h"
#include "app/data/records/mind_map_node.h"

class QGraphicsScene;
class QObject;
class QVariantAnimation;

namespace velmora {

class BrainstormCanvasState;
class CanvasView;
class StateContainer;
struct ThemePalette;

// The painted layers of the canvas around its node views: the settled and the moving connections
// with the one being drawn, the pen strokes with the pen cursor, the marquee, the members'
// selections and the selection frame. What moves without a build (a drag's live boxes, the pen
// cursor) repaints only where it was and where it is.
class CanvasSceneLayers {
 public:
  // The layers go into `scene`, which owns them; `view` maps view pixels to the scene. The snap
  // animation is a child of `page` (where the page's animations are found) that ends with this.
  CanvasSceneLayers(StateContainer& container, BrainstormCanvasState& state, QGraphicsScene& scene,
                    const CanvasView& view, QObject& page, SelectionFrameCallbacks frameCallbacks);
  ~CanvasSceneLayers();
  CanvasSceneLayers(const CanvasSceneLayers&) = delete;
  CanvasSceneLayers& operator=(const CanvasSceneLayers&) = delete;

  // The painters of this build; lists they compare by identity are new objects only when their
  // content changed. `patchedAt`: the positions of the nodes a patch changed in place, when the
  // build patched.
  void build(const ThemePalette& palette, bool brainstormShown, bool contentChanged,
             const std::vector<MindMapNode>& displayed, const std::vector<std::size_t>* patchedAt);
  void buildSelectionFrame(const ThemePalette& palette, bool brainstormShown);
  // Starts the dragged connection's pull onto the anchor under it, or back.
  void followSnapTarget();
  // Repaints the connections of the nodes a gesture moves live, and no others.
  void repaintLiveConnections();
  // Repaints the pen cursor's ring where it was and where it is.
  void repaintPenCursor();

  // The reading of the shown nodes' connections, if any.
  const std::shared_ptr<const ConnectionIndex>& connectionIndex() const { return connectionIndex_; }
  // The displayed nodes as the painters have them.
  const std::shared_ptr<const std::vector<MindMapNode>>& shownNodes() const { return shownNodes_; }
  ConnectionsLayer* connectionsLayer() const { return connectionsLayer_; }
  StrokesLayer* strokesLayer() const { return strokesLayer_; }
  MarqueeLayer* marqueeLayer() const { return marqueeLayer_; }
  PeerSelectionLayer* peerSelectionLayer() const { return peerSelectionLayer_; }
  SelectionFrame* selectionFrame() const { return selectionFrame_; }
  // How far the dragged connection is pulled onto the anchor under it, 0 to 1, and its animation.
  double connectionSnap() const { return connectionSnap_; }
  QVariantAnimation* snapAnimation() const { return snapAnimation_.get(); }

 private:
  void makeLayers(QGraphicsScene& scene, SelectionFrameCallbacks frameCallbacks);
  void clearPainters();
  // The lists of the nodes, pens and members' drafts, taken again after the holders changed.
  void shareContent(const std::vector<MindMapNode>& displayed, const std::vector<std::size_t>* patchedAt);
  void buildStrokes(const ThemePalette& palette);
  ConnectionsPainter connectionsPainter() const;
  // The settled and the moving connections layer, from one painter.
  void setConnectionsPainters();
  // A rectangle of view pixels in scene units, a pixel wider on each side; empty stays empty.
  QRectF sceneRectOfViewRect(const QRectF& rect) const;

  StateContainer& container_;
  BrainstormCanvasState& state_;
  const CanvasView& view_;
  // The connections in two layers: the settled ones, kept in a cached picture, and those a
  // gesture moves with the connection being drawn, so a drag repaints only what it moves.
  ConnectionsLayer* connectionsLayer_ = nullptr;
  ConnectionsLayer* movingConnectionsLayer_ = nullptr;
  StrokesLayer* strokesLayer_ = nullptr;
  MarqueeLayer* marqueeLayer_ = nullptr;
  PeerSelectionLayer* peerSelectionLayer_ = nullptr;
  SelectionFrame* selectionFrame_ = nullptr;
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
  // Last: it stops before the layers it repaints.
  std::unique_ptr<QVariantAnimation> snapAnimation_;
};

}  // namespace velmora
