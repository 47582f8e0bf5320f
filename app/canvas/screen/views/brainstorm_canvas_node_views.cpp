// How the brainstorm canvas keeps its node views: the shown list patched for a few changed nodes,
// the views made, handed their inputs and stacked in list order, and the connection drag handed
// only to the views it comes near.

#include "app/canvas/screen/views/brainstorm_canvas.h"

#include <algorithm>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/node_stacks.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

// When only a few shown nodes changed, in place, since the last build (not the brainstorm, the
// palette, the members' drafts or anything else the page shows), they are put into the shown list
// where they stand and their ids returned; a build then costs those nodes, not all of them.
std::optional<std::vector<std::string>> BrainstormCanvas::patchChangedNodes() {
  // A multi-selection's move changes a hundred or so; far more and a build of all costs as much.
  constexpr std::size_t kFewNodes = 256;
  if (otherContentChanged_ || !showsCanvas() || !builtKey_ || !drafts_.empty()) return std::nullopt;
  const MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
  std::optional<std::vector<std::string>> ids = nodes.changedIdsSince(builtNodesRevision_);
  if (!ids || ids->size() > kFewNodes || !state_->remoteDraftsOfView().empty()) return std::nullopt;
  std::vector<std::pair<std::size_t, const MindMapNode*>> changes;
  for (const std::string& id : *ids) {
    const MindMapNode* held = nodes.findNode(id);
    const auto shown = displayedIndex_.find(id);
    if (!held || shown == displayedIndex_.end()) return std::nullopt;
    const MindMapNode& was = displayedNodes_[shown->second];
    // A node that moves to another brainstorm leaves the list; pen strokes are painted apart.
    if (held->mindmapId() != was.mindmapId() || isPenNode(*held) || isPenNode(was)) return std::nullopt;
    changes.emplace_back(shown->second, held);
  }
  for (const auto& [at, held] : changes) {
    displayedNodes_[at] = *held;
    noteBox(*held);
  }
  builtNodesRevision_ = nodes.revision();
  return ids;
}

void BrainstormCanvas::syncNodeViews(const std::vector<MindMapNode>& displayed, bool sameNodes) {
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
  nodeStacks_->fit(displayed.size());
  for (std::size_t i = 0; i < displayed.size(); ++i) {
    const MindMapNode& node = displayed[i];
    if (node.shape() == "pen") continue;
    NodeView*& view = nodeViews_[node.id()];
    if (view && sameNodes && sameStateButViewAndPointer(view->inputs(), node.id())) {
      view->setViewTransform(state_->view().offset(), state_->view().scale());
      view->setLinkDragPointer(state_->linkDrag().active() ? state_->linkDrag().point() : std::nullopt);
    } else if (view) {
      view->setInputs(inputsFor(node));
    } else {
      view = new NodeView(inputsFor(node), callbacksFor(node.id()), container_.read(paletteProvider), this);
    }
    nodeStacks_->place(*view, i);
  }
}

void BrainstormCanvas::noteBox(const MindMapNode& node) {
  displayedBounds_ |= QRectF(node.x(), node.y(), node.width(), node.height());
  longestNodeSide_ = std::max({longestNodeSide_, node.width(), node.height()});
}

void BrainstormCanvas::followViewTransform() {
  if (viewsZoom_ == state_->view().scale()) return;
  for (const auto& [id, view] : nodeViews_) view->setViewTransform(state_->view().offset(), state_->view().scale());
  viewsZoom_ = state_->view().scale();
}

bool BrainstormCanvas::onlyLinkDragChanged(const NodeInputsKey& built, const NodeInputsKey& now) {
  return built != now && built.selectedIds == now.selectedIds && built.colorPreview == now.colorPreview &&
         built.editRequestNodeId == now.editRequestNodeId && built.penMode == now.penMode;
}

void BrainstormCanvas::followLinkDrag() {
  const BrainstormCanvasState& s = *state_;
  std::vector<std::string> ids = std::move(linkDragViews_);
  linkDragViews_.clear();
  if (s.linkDrag().sourceId()) ids.push_back(*s.linkDrag().sourceId());
  const std::optional<QPointF> pointer = s.linkDrag().active() ? s.linkDrag().point() : std::nullopt;
  if (pointer && s.view().scale() > 0) {
    // A view is near within 60 screen pixels of its unrotated box, which a rotation can move
    // past its scene box by up to half its longest side.
    const double reach = 60 / s.view().scale() + longestNodeSide_ / 2 + 1;
    const QPointF at = (*pointer - s.view().offset()) / s.view().scale();
    const QRectF around(at - QPointF(reach, reach), at + QPointF(reach, reach));
    for (QGraphicsItem* item : scene_->items(around, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
      if (auto* view = dynamic_cast<NodeView*>(item)) ids.push_back(view->inputs().node.id());
    }
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (const std::string& id : ids) {
    NodeView* view = nodeView(id);
    const auto shown = displayedIndex_.find(id);
    if (!view || shown == displayedIndex_.end()) continue;
    if (sameStateButViewAndPointer(view->inputs(), id)) {
      // It measures the pointer in screen pixels, so with the offset of now.
      view->setViewTransform(s.view().offset(), s.view().scale());
      view->setLinkDragPointer(pointer);
    } else {
      view->setInputs(inputsFor(displayedNodes_[shown->second]));
    }
    const NodeViewInputs& now = view->inputs();
    if (now.linkDragActive || now.linkDragSource || now.linkDragPointer) linkDragViews_.push_back(id);
  }
}

// The colour a picker previews on a selected node: as its fill or as its border.
std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> BrainstormCanvas::colorPreviewsFor(bool selected) const {
  const std::optional<ColorPreview>& preview = state_->selection().colorPreview();
  if (!selected || !preview) return {};
  if (preview->fill) return {preview->colorIndex, std::nullopt};
  return {std::nullopt, preview->colorIndex};
}

NodeViewInputs BrainstormCanvas::inputsFor(const MindMapNode& node) const {
  const BrainstormCanvasState& s = *state_;
  const bool selected = s.selection().ids().contains(node.id());
  const auto [fillPreview, borderPreview] = colorPreviewsFor(selected);
  const std::map<std::string, ItemDraft>& drafts = drafts_;
  return NodeViewInputs{
      .node = node,
      .selected = selected,
      .peerDraft = drafts.contains(node.id()),
      .onlySelected = selected && s.selection().ids().size() == 1,
      .penActive = s.pen().active(),
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .linkDragActive = s.linkDrag().active(),
      .linkDragSource = s.linkDrag().sourceId(),
      .linkDragPointer = s.linkDrag().active() ? s.linkDrag().point() : std::nullopt,
      .fillPreview = fillPreview,
      .borderPreview = borderPreview,
      .editRequested = s.selection().editRequest() == node.id(),
  };
}

// What inputsFor would hand the view but for the view transform and the connection drag's
// pointer, without copying its node: a build of the page's state alone (a connection drag's
// move) then costs no copy of every node.
bool BrainstormCanvas::sameStateButViewAndPointer(const NodeViewInputs& shown, const std::string& id) const {
  const BrainstormCanvasState& s = *state_;
  const bool selected = s.selection().ids().contains(id);
  const auto [fillPreview, borderPreview] = colorPreviewsFor(selected);
  return shown.selected == selected && shown.peerDraft == drafts_.contains(id) &&
         shown.onlySelected == (selected && s.selection().ids().size() == 1) && shown.penActive == s.pen().active() &&
         shown.linkDragActive == s.linkDrag().active() &&
         shown.linkDragSource == s.linkDrag().sourceId() && shown.fillPreview == fillPreview &&
         shown.borderPreview == borderPreview && shown.editRequested == (s.selection().editRequest() == id);
}

BrainstormCanvas::NodeInputsKey BrainstormCanvas::nodeInputsKey() const {
  const BrainstormCanvasState& s = *state_;
  return {s.selection().ids(), s.linkDrag().active(), s.linkDrag().sourceId(), s.linkDrag().point(), s.selection().colorPreview(), s.selection().editRequest(),
          s.pen().active()};
}

void BrainstormCanvas::disposeNodeViews() {
  for (auto& [id, view] : nodeViews_) view->dispose();
  nodeViews_.clear();
}

}  // namespace velmora
