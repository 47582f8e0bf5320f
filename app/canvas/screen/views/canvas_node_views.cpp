#include "app/canvas/screen/views/canvas_node_views.h"

#include <algorithm>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_layers.h"
#include "app/canvas/screen/views/node_stacks.h"
#include "app/canvas/screen/views/scene_index_area.h"
#include "app/core/state_container.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

CanvasNodeViews::CanvasNodeViews(StateContainer& container, BrainstormCanvasState& state, QGraphicsScene& scene,
                                 QObject& afterFrameContext, CallbacksFor callbacksFor)
    : container_(container),
      state_(state),
      scene_(scene),
      afterFrameContext_(afterFrameContext),
      callbacksFor_(std::move(callbacksFor)),
      sceneIndexArea_(std::make_unique<SceneIndexArea>(scene)),
      nodeStacks_(std::make_unique<NodeStacks>(scene, canvas_layers::kNodes)) {
  QObject::connect(&state_.selection(), &CanvasStateGroup::changed, &groupListener_, [this] { selectionChanged_ = true; });
  QObject::connect(&state_.pen(), &CanvasStateGroup::changed, &groupListener_, [this] { penChanged_ = true; });
  QObject::connect(&state_.linkDrag(), &CanvasStateGroup::changed, &groupListener_, [this] { linkDragChanged_ = true; });
}

CanvasNodeViews::~CanvasNodeViews() { disposeNodeViews(); }

NodeView* CanvasNodeViews::nodeView(const std::string& id) const {
  const auto found = nodeViews_.find(id);
  return found == nodeViews_.end() ? nullptr : found->second;
}

// A change of nodes that this page does not show, or the store of what it shows already (a
// holder shows a change before it stores it, then reads back the stored record), leaves the page
// as it is: rebuilding it would cost every node for nothing.
bool CanvasNodeViews::nodesChangedWhatIsShown() const {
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

std::optional<std::vector<std::string>> CanvasNodeViews::takeNodes(bool contentChanged, bool otherContentChanged,
                                                                   bool showsCanvas, bool brainstormShown,
                                                                   const std::optional<std::string>& selected) {
  std::optional<std::vector<std::string>> patched;
  listChangedFrom_.reset();
  listChange_ = {};
  if (contentChanged && brainstormShown) patched = patchChangedNodes(otherContentChanged, showsCanvas);
  if (contentChanged && !patched) readAll(selected);
  if (contentChanged) sceneIndexArea_->cover(displayedBounds_);
  return patched;
}

void CanvasNodeViews::readAll(const std::optional<std::string>& selected) {
  drafts_ = state_.remoteDraftsOfView();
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

ConnectionIndex::ListChange CanvasNodeViews::patchedPositions(const std::vector<std::string>& ids) const {
  ConnectionIndex::ListChange change = listChange_;
  change.changed.reserve(ids.size());
  for (const std::string& id : ids) change.changed.push_back(displayedIndex_.at(id));
  return change;
}

void CanvasNodeViews::show(bool contentChanged, bool otherContentChanged, bool brainstormShown,
                           const ThemePalette& palette, const std::optional<std::vector<std::string>>& patched) {
  // A change made outside an update has not been signalled yet.
  const bool selectionChanged = selectionChanged_ || state_.selection().hasPendingChange();
  const bool penChanged = penChanged_ || state_.pen().hasPendingChange();
  const bool linkDragChanged = linkDragChanged_ || state_.linkDrag().hasPendingChange();
  selectionChanged_ = false;
  penChanged_ = false;
  linkDragChanged_ = false;
  if (patched && built_ && !penChanged && !linkDragChanged) {
    if (listChangedFrom_) followListChange();
    // Only the views of the nodes that changed take them.
    for (const std::string& id : *patched) {
      if (NodeView* view = nodeView(id)) view->setInputs(inputsFor(displayedNodes_[displayedIndex_.at(id)]));
    }
    if (selectionChanged) followSelection();
    followViewTransform();
  } else if (!contentChanged && built_ && linkDragChanged && !selectionChanged && !penChanged) {
    followViewTransform();
    followLinkDrag();
  } else if (contentChanged || !built_ || penChanged || linkDragChanged) {
    syncNodeViews(brainstormShown ? displayedNodes_ : std::vector<MindMapNode>{}, !contentChanged);
    // New views take the palette when they are made; the others only when it may have changed.
    if (otherContentChanged) {
      for (const auto& [id, view] : nodeViews_) view->setPalette(palette);
    }
    // Every view took the connection drag's state.
    linkDragViews_.clear();
    if (state_.linkDrag().active() || state_.linkDrag().sourceId()) {
      for (const auto& [id, view] : nodeViews_) linkDragViews_.push_back(id);
    }
    viewsZoom_ = state_.view().scale();
    viewsSelection_ = state_.selection().shown();
    built_ = true;
  } else {
    if (selectionChanged) followSelection();
    followViewTransform();
    if (!linkDragViews_.empty()) followLinkDrag();
  }
}

void CanvasNodeViews::clear() {
  disposeNodeViews();
  displayedNodes_.clear();
  built_ = false;
}

// When only a few shown nodes changed, in place, since the last build (not the brainstorm, the
// palette, the members' drafts or anything else the page shows), they are put into the shown list
// where they stand and their ids returned; a build then costs those nodes, not all of them.
std::optional<std::vector<std::string>> CanvasNodeViews::patchChangedNodes(bool otherContentChanged,
                                                                         bool showsCanvas) {
  // A multi-selection's move changes a hundred or so; far more and a build of all costs as much.
  constexpr std::size_t kFewNodes = 256;
  if (otherContentChanged || !showsCanvas || !built_ || !drafts_.empty()) return std::nullopt;
  const MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
  std::optional<std::vector<std::string>> ids = nodes.changedIdsSince(builtNodesRevision_);
  if (!ids || ids->size() > kFewNodes || !state_.remoteDraftsOfView().empty()) return std::nullopt;
  const std::optional<std::string>& selected = container_.read(selectedBrainstormIdProvider);
  std::vector<std::pair<std::size_t, const MindMapNode*>> changes;
  std::vector<std::string> changed;
  std::vector<const MindMapNode*> added;
  std::vector<std::size_t> removed;
  for (const std::string& id : *ids) {
    const MindMapNode* held = nodes.findNode(id);
    const auto shown = displayedIndex_.find(id);
    if (shown == displayedIndex_.end()) {
      // A node of another brainstorm stays out of the list; a new one of this comes in where it stands.
      if (!held || !selected || held->mindmapId() != *selected) continue;
      if (isPenNode(*held)) return std::nullopt;
      added.push_back(held);
      continue;
    }
    const MindMapNode& was = displayedNodes_[shown->second];
    if (!held) {
      // Pen strokes are painted apart.
      if (isPenNode(was)) return std::nullopt;
      removed.push_back(shown->second);
      continue;
    }
    // A node that moves to another brainstorm leaves the list; pen strokes are painted apart.
    if (held->mindmapId() != was.mindmapId() || isPenNode(*held) || isPenNode(was)) return std::nullopt;
    changes.emplace_back(shown->second, held);
    changed.push_back(id);
  }
  std::optional<std::vector<std::size_t>> places = placesOf(added);
  if (!places) return std::nullopt;
  for (const auto& [at, held] : changes) {
    displayedNodes_[at] = *held;
    noteBox(*held);
  }
  std::sort(removed.begin(), removed.end());
  spliceNodes(removed, added, *places);
  builtNodesRevision_ = nodes.revision();
  return changed;
}

std::optional<std::vector<std::size_t>> CanvasNodeViews::placesOf(std::vector<const MindMapNode*>& added) const {
  // Nodes of other brainstorms between two of this one are few; past these many a fresh read wins.
  constexpr int kMostSteps = 64;
  const std::vector<MindMapNode>& held = container_.read(nodesProvider);
  const auto inHolder = [&](const MindMapNode* node) { return node >= held.data() && node < held.data() + held.size(); };
  if (!std::all_of(added.begin(), added.end(), inHolder)) return std::nullopt;
  std::sort(added.begin(), added.end());
  std::vector<std::size_t> places;
  for (std::size_t k = 0; k < added.size(); ++k) {
    const MindMapNode* node = added[k];
    // After the displayed node nearest before it in the holder's list; right after another added
    // one (a paste's nodes stand together), at that one's place.
    std::size_t at = 0;
    int steps = 0;
    for (const MindMapNode* before = node; before != held.data();) {
      --before;
      if (k > 0 && before == added[k - 1]) {
        at = places.back();
        break;
      }
      if (++steps > kMostSteps) return std::nullopt;
      const auto shown = displayedIndex_.find(before->id());
      if (shown == displayedIndex_.end()) continue;
      at = shown->second + 1;
      break;
    }
    places.push_back(at);
  }
  return places;
}

void CanvasNodeViews::spliceNodes(const std::vector<std::size_t>& removed, const std::vector<const MindMapNode*>& added,
                                  const std::vector<std::size_t>& places) {
  if (added.empty() && removed.empty()) return;
  std::vector<MindMapNode> merged;
  merged.reserve(displayedNodes_.size() + added.size() - removed.size());
  std::size_t next = 0;
  std::size_t nextRemoved = 0;
  for (std::size_t i = 0; i <= displayedNodes_.size(); ++i) {
    for (; next < added.size() && places[next] == i; ++next) {
      listChange_.inserted.push_back(merged.size());
      merged.push_back(*added[next]);
      noteBox(*added[next]);
    }
    if (i == displayedNodes_.size()) break;
    if (nextRemoved < removed.size() && removed[nextRemoved] == i) {
      ++nextRemoved;
      const std::string& id = displayedNodes_[i].id();
      displayedIndex_.erase(id);
      if (const auto view = nodeViews_.find(id); view != nodeViews_.end()) {
        view->second->dispose();
        nodeViews_.erase(view);
      }
      continue;
    }
    merged.push_back(std::move(displayedNodes_[i]));
  }
  displayedNodes_ = std::move(merged);
  listChange_.removed = removed;
  const std::size_t from = std::min(places.empty() ? displayedNodes_.size() : places.front(),
                                    removed.empty() ? displayedNodes_.size() : removed.front());
  listChangedFrom_ = from;
  for (std::size_t i = from; i < displayedNodes_.size(); ++i) displayedIndex_[displayedNodes_[i].id()] = i;
}

void CanvasNodeViews::followListChange() {
  // The placed view found after the last added one, and where it stands: the next added ones
  // before it, a paste's run, have it over them too.
  NodeView* above = nullptr;
  std::size_t aboveAt = 0;
  for (const std::size_t i : listChange_.inserted) {
    const MindMapNode& node = displayedNodes_[i];
    if (node.shape() == "pen") continue;
    NodeView*& view = nodeViews_[node.id()];
    if (!view) {
      view = new NodeView(inputsFor(node), callbacksFor_(node.id()), container_.read(paletteProvider), &afterFrameContext_);
    }
    if (aboveAt <= i) {
      above = nullptr;
      for (std::size_t j = i + 1; j < displayedNodes_.size() && !above; ++j) {
        above = placedView(displayedNodes_[j].id());
        aboveAt = j;
      }
    }
    NodeView* below = nullptr;
    for (std::size_t j = i; j > 0 && !below;) below = placedView(displayedNodes_[--j].id());
    nodeStacks_->placeBetween(*view, below, above);
  }
}

NodeView* CanvasNodeViews::placedView(const std::string& id) const {
  NodeView* view = nodeView(id);
  return view && view->parentItem() ? view : nullptr;
}

void CanvasNodeViews::syncNodeViews(const std::vector<MindMapNode>& displayed, bool sameNodes) {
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
  // The view placed last.
  NodeView* below = nullptr;
  for (std::size_t i = 0; i < displayed.size(); ++i) {
    const MindMapNode& node = displayed[i];
    if (node.shape() == "pen") continue;
    NodeView*& view = nodeViews_[node.id()];
    if (view && sameNodes && sameStateButViewAndPointer(view->inputs(), node.id())) {
      view->setViewTransform(state_.view().offset(), state_.view().scale());
      view->setLinkDragPointer(state_.linkDrag().active() ? state_.linkDrag().point() : std::nullopt);
    } else if (view) {
      view->setInputs(inputsFor(node));
    } else {
      view = new NodeView(inputsFor(node), callbacksFor_(node.id()), container_.read(paletteProvider), &afterFrameContext_);
    }
    NodeView* placed = view;
    // A view that lies over the one before stays where it is; the others go in between it and
    // the next node's view, when that stands in the stacks already.
    if (!placed->parentItem() || (below && !nodeStacks_->liesOver(*placed, *below))) {
      std::size_t next = i + 1;
      while (next < displayed.size() && displayed[next].shape() == "pen") ++next;
      NodeView* above = next < displayed.size() ? placedView(displayed[next].id()) : nullptr;
      nodeStacks_->placeBetween(*placed, below, above);
    }
    below = placed;
  }
}

void CanvasNodeViews::noteBox(const MindMapNode& node) {
  displayedBounds_ |= QRectF(node.x(), node.y(), node.width(), node.height());
  longestNodeSide_ = std::max({longestNodeSide_, node.width(), node.height()});
}

void CanvasNodeViews::followViewTransform() {
  if (viewsZoom_ == state_.view().scale()) return;
  for (const auto& [id, view] : nodeViews_) view->setViewTransform(state_.view().offset(), state_.view().scale());
  viewsZoom_ = state_.view().scale();
}

void CanvasNodeViews::followSelection() {
  const CanvasSelection& selection = state_.selection();
  for (const std::string& id : selection.nodesShownOtherwiseThan(viewsSelection_)) {
    NodeView* view = nodeView(id);
    const auto shown = displayedIndex_.find(id);
    if (view && shown != displayedIndex_.end()) view->setInputs(inputsFor(displayedNodes_[shown->second]));
  }
  viewsSelection_ = selection.shown();
}

void CanvasNodeViews::followLinkDrag() {
  const BrainstormCanvasState& s = state_;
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
    for (QGraphicsItem* item : scene_.items(around, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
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
std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> CanvasNodeViews::colorPreviewsFor(bool selected) const {
  const std::optional<ColorPreview>& preview = state_.selection().colorPreview();
  if (!selected || !preview) return {};
  if (preview->fill) return {preview->colorIndex, std::nullopt};
  return {std::nullopt, preview->colorIndex};
}

NodeViewInputs CanvasNodeViews::inputsFor(const MindMapNode& node) const {
  const BrainstormCanvasState& s = state_;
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
bool CanvasNodeViews::sameStateButViewAndPointer(const NodeViewInputs& shown, const std::string& id) const {
  const BrainstormCanvasState& s = state_;
  const bool selected = s.selection().ids().contains(id);
  const auto [fillPreview, borderPreview] = colorPreviewsFor(selected);
  return shown.selected == selected && shown.peerDraft == drafts_.contains(id) &&
         shown.onlySelected == (selected && s.selection().ids().size() == 1) && shown.penActive == s.pen().active() &&
         shown.linkDragActive == s.linkDrag().active() &&
         shown.linkDragSource == s.linkDrag().sourceId() && shown.fillPreview == fillPreview &&
         shown.borderPreview == borderPreview && shown.editRequested == (s.selection().editRequest() == id);
}

void CanvasNodeViews::disposeNodeViews() {
  for (auto& [id, view] : nodeViews_) view->dispose();
  nodeViews_.clear();
}

}  // namespace velmora
