#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QRectF>

#include "app/canvas/painters/connection_index.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_selection.h"
#include "app/data/records/mind_map_node.h"

class QGraphicsScene;

namespace velmora {

class NodeStacks;
class NodeView;
class SceneIndexArea;
class StateContainer;
struct NodeViewCallbacks;
struct NodeViewInputs;
struct ThemePalette;

// The node views of the page: the displayed nodes they show, the views made for them and stacked
// in list order, the scene's index kept to where they are, and which views a change reaches: the
// few nodes the holder names as changed, the view transform, the connection drag near its pointer.
class CanvasNodeViews {
 public:
  using CallbacksFor = std::function<NodeViewCallbacks(const std::string& id)>;

  // `afterFrameContext` carries what a view does after a frame; `callbacksFor` gives each new view
  // what it calls.
  CanvasNodeViews(StateContainer& container, BrainstormCanvasState& state, QGraphicsScene& scene,
                  QObject& afterFrameContext, CallbacksFor callbacksFor);
  ~CanvasNodeViews();
  CanvasNodeViews(const CanvasNodeViews&) = delete;
  CanvasNodeViews& operator=(const CanvasNodeViews&) = delete;

  // The view of a displayed node, or null.
  NodeView* nodeView(const std::string& id) const;
  const std::vector<MindMapNode>& displayed() const { return displayedNodes_; }
  // Whether members' drafts lie over the displayed nodes.
  bool showsDrafts() const { return !drafts_.empty(); }
  // Whether the holder changed a node this part shows, or one it would show, since it took them.
  bool nodesChangedWhatIsShown() const;
  // Takes the nodes again after the holders changed (`contentChanged`): only the few changed ones
  // where they stand when nothing else changed (`otherContentChanged`), whose ids it returns then.
  std::optional<std::vector<std::string>> takeNodes(bool contentChanged, bool otherContentChanged, bool showsCanvas,
                                                    bool brainstormShown, const std::optional<std::string>& selected);
  // How the displayed list changed in the last patch: the nodes it took out and put in, and
  // where the patched ids stand now.
  ConnectionIndex::ListChange patchedPositions(const std::vector<std::string>& ids) const;
  // Hands the views what changed since the last build: the patched nodes' views alone, the
  // connection drag's views alone, or every view.
  void show(bool contentChanged, bool otherContentChanged, bool brainstormShown, const ThemePalette& palette,
            const std::optional<std::vector<std::string>>& patched);
  // No brainstorm to show: no views and no nodes.
  void clear();

 private:
  std::optional<std::vector<std::string>> patchChangedNodes(bool otherContentChanged, bool showsCanvas);
  void readAll(const std::optional<std::string>& selected);
  // Where the added nodes (pointers into the holder's list, which it sorts into the holder's
  // order) go in the displayed list, as the holder's order has them; none when that is far to find.
  std::optional<std::vector<std::size_t>> placesOf(std::vector<const MindMapNode*>& added) const;
  // Takes the nodes at the sorted positions `removed` out, with their views, and puts the added
  // ones in at their places.
  void spliceNodes(const std::vector<std::size_t>& removed, const std::vector<const MindMapNode*>& added,
                   const std::vector<std::size_t>& places);
  // The views of the nodes a patch added come, each between the views of its neighbours; the
  // others keep their places.
  void followListChange();
  // The node's view when it stands in the stacks, else null.
  NodeView* placedView(const std::string& id) const;
  // With the same nodes as the last build (`sameNodes`), only the page's state changed: a view
  // whose state is the same but for the view transform and the connection drag's pointer takes
  // those alone.
  void syncNodeViews(const std::vector<MindMapNode>& displayed, bool sameNodes);
  bool sameStateButViewAndPointer(const NodeViewInputs& shown, const std::string& id) const;
  // A zoom changes how every view measures its anchors: they all take it. A pan alone moves the
  // scene under the views, which keep the offset they had: they measure nothing against it but
  // the connection drag's pointer, and the views that do take the offset from followLinkDrag.
  void followViewTransform();
  // The selection changed and nothing else the views show but their nodes and the view
  // transform: the views whose selected state changed take it, the others show it already.
  void followSelection();
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> colorPreviewsFor(bool selected) const;
  NodeViewInputs inputsFor(const MindMapNode& node) const;
  // A build in which only the connection drag changed (its start, pointer or end): it shows on a
  // view only near its pointer and on its source, so only the views it was or comes near (found
  // through the scene's index) and the source take it; the others keep what they had.
  void followLinkDrag();
  // Notes the node's box in the displayed nodes' bounds.
  void noteBox(const MindMapNode& node);
  void disposeNodeViews();

  StateContainer& container_;
  BrainstormCanvasState& state_;
  QGraphicsScene& scene_;
  QObject& afterFrameContext_;
  CallbacksFor callbacksFor_;
  std::unique_ptr<SceneIndexArea> sceneIndexArea_;
  std::unique_ptr<NodeStacks> nodeStacks_;
  std::vector<MindMapNode> displayedNodes_;
  std::map<std::string, ItemDraft> drafts_;
  // The nodes holder's revision that displayedNodes_ was read at, and where each id stands there.
  std::uint64_t builtNodesRevision_ = 0;
  std::unordered_map<std::string, std::size_t> displayedIndex_;
  // The box of the displayed nodes (canvas units), which the scene's index covers.
  QRectF displayedBounds_;
  // The longest side of a displayed node: how far a rotated node's box reaches past its
  // scene box at most.
  double longestNodeSide_ = 0;
  std::unordered_map<std::string, NodeView*> nodeViews_;
  // Where the first node the last patch added or took out stood, if it did: the views from there
  // on take their places again.
  std::optional<std::size_t> listChangedFrom_;
  // The nodes the last patch took out and put in.
  ConnectionIndex::ListChange listChange_;
  // The views that hold some of the connection drag's state, to be taken back at its end.
  std::vector<std::string> linkDragViews_;
  // Whether the views were built once since they were cleared.
  bool built_ = false;
  // What the views' inputs depend on besides their node and the view transform changed since the
  // last build (its group's signal): the selection, its colour preview or edit request; the pen.
  bool selectionChanged_ = false;
  bool penChanged_ = false;
  // The selection as every view shows it.
  ShownSelection viewsSelection_;
  // The connection drag changed since the last build.
  bool linkDragChanged_ = false;
  // Hears the state's groups for as long as this part lives.
  QObject groupListener_;
  // The zoom every node view has.
  double viewsZoom_ = 0;
};

}  // namespace velmora
