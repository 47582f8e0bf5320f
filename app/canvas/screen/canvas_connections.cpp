/*
 * Turns a drag between node anchors into a text entry in the source node's connection list. The
 * press fills the link drag in the canvas state, moves activate it and snap it to anchors, and a
 * drop or release leads to finishConnectionDrag, which stores the result and clears the drag.
 * Since a connection is kept as an entry on its source, adding, recolouring and deleting one all
 * rewrite that list through the nodes notifier, after an undo snapshot. These writes start from
 * the stored node, while the hit test on release sees other members' in-flight placements too.
 */
#include "app/canvas/screen/canvas_connections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/core/state_container.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/presence/presence_sender.h"

namespace velmora {

namespace {

// Used to centre the new node on the drop point and to choose its side. They are not passed to
// addNode, so changing them here does not resize the node.
constexpr double kNewNodeWidth = 140;
constexpr double kNewNodeHeight = 60;

// Callers pass screen points, so the thresholds compared with the result are pixels at any zoom.
double dragDistance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The source id stays empty because the entry sits on the source node itself. The text has no
// colour part, which is the form that entryKey results are compared with.
std::string connectionEntryText(const std::string& targetId, ConnectionSide from, ConnectionSide to) {
  return connectionKey(ConnectionRoute{"", from, targetId, to});
}

}  // namespace

CanvasConnections::CanvasConnections(StateContainer& container, BrainstormCanvasState& state)
    : container_(container), state_(state) {}

std::vector<MindMapNode> CanvasConnections::brainstormNodes() const {
  return displayedNodesOf(container_.read(nodesProvider), container_.read(selectedBrainstormIdProvider),
                          state_.remoteDraftsOfView());
}

std::optional<ConnectionRoute> CanvasConnections::hitConnection(const QPointF& p) const {
  if (const ConnectionIndex* shown = shownIndex_ ? shownIndex_() : nullptr) {
    // The qualified name is needed: inside this class a plain hitConnection would find the member
    // function, which hides the free one.
    return velmora::hitConnection(p, *shown, state_.view().scale(), state_.view().offset());
  }
  return velmora::hitConnection(p, brainstormNodes(), state_.view().scale(), state_.view().offset());
}

// Reads the stored node without drafts, so writing it back does not store another member's
// unfinished move. It returns a copy, which stays valid when the store changes afterwards.
std::optional<MindMapNode> CanvasConnections::heldNode(const std::string& id) const {
  const std::vector<MindMapNode>& nodes = container_.read(nodesProvider);
  if (const MindMapNode* node = findNodeById(nodes, id)) return *node;
  return std::nullopt;
}

void CanvasConnections::onAnchorPressed(const std::string& nodeId, ConnectionSide side) {
  state_.update([&] {
    // The anchor reports no position of its own, so the drag starts at the pointer's last known
    // one.
    state_.linkDrag().begin(nodeId, side, state_.pointer().last());
  });
}

void CanvasConnections::onAnchorDrop(const std::string& nodeId, ConnectionSide side) {
  // A drop on the source node itself is passed over here and leaves the drag as it is.
  if (state_.linkDrag().sourceId() && *state_.linkDrag().sourceId() != nodeId) finishConnectionDrag(nodeId, side);
}

void CanvasConnections::updateConnectionDrag(const QPointF& p) {
  state_.update([&] {
    state_.linkDrag().moveTo(p);
    // The distance is tested only until the drag becomes active, so moving back towards the press
    // does not switch it off here. A move of 5 px leaves it inactive, 6 px activates it; without a
    // press position it is not activated.
    if (!state_.linkDrag().active() && state_.pointer().downAt()) {
      state_.linkDrag().setActive(dragDistance(p, *state_.pointer().downAt()) >= kDragThreshold);
    }
    // Leaves just the change function: update() still publishes the new point.
    if (!state_.linkDrag().active()) return;
    const CanvasViewport& view = state_.view();
    const std::optional<std::string>& source = state_.linkDrag().sourceId();
    if (const ConnectionIndex* index = storedIndex_ ? storedIndex_() : nullptr) {
      state_.linkDrag().snapTo(hitAnchor(p, *index, view.scale(), view.offset(), source));
    } else {
      // The empty draft map gives the nodes as stored, matching what the stored index holds, so
      // both branches snap to the same anchors.
      const std::vector<MindMapNode> stored =
          displayedNodesOf(container_.read(nodesProvider), container_.read(selectedBrainstormIdProvider), {});
      state_.linkDrag().snapTo(hitAnchor(p, stored, view.scale(), view.offset(), source));
    }
  });
}

void CanvasConnections::refreshLinkDraft() {
  const LinkDrag& drag = state_.linkDrag();
  const bool live = drag.active() && drag.sourceId() && drag.sourceSide() && drag.point();
  std::string key;
  QPointF at;
  if (live) {
    at = state_.toCanvas(*drag.point());
    // Rounding to whole canvas units keeps tiny moves from being sent. Source "a" at (120.4, 79.6)
    // without a snap target gives "a|side|120|80||", with the side's name in second place.
    key = *drag.sourceId() + "|" + sideName(*drag.sourceSide()) + "|" + std::to_string(std::lround(at.x())) + "|" +
          std::to_string(std::lround(at.y())) + "|" + (drag.snapTarget() ? drag.snapTarget()->first : "") + "|" +
          (drag.snapTarget() ? sideName(drag.snapTarget()->second) : "");
  }
  // A drag that is not live has an empty key. The first call after a drag ends therefore differs
  // from the remembered key and sends an empty draft; further calls match and stop here.
  if (drag.lastDraftText() == key) return;
  // Set outside update(), so this bookkeeping does not publish a change, which matters because the
  // method also runs after builds.
  state_.linkDrag().rememberDraftText(key);
  std::optional<LinkDraft> draft;
  if (live) {
    // The draft carries the exact position; the rounded one serves only for the comparison.
    draft = LinkDraft{.fromId = *drag.sourceId(), .side = sideName(*drag.sourceSide()), .x = at.x(), .y = at.y()};
    if (drag.snapTarget()) {
      draft->targetId = drag.snapTarget()->first;
      draft->targetSide = sideName(drag.snapTarget()->second);
    }
  }
  presenceSender(container_).sendLinkDraft(draft);
}

void CanvasConnections::releaseConnectionDrag(const QPointF& p) {
  const std::optional<NodeAnchor> hit = hitAnchor(p, brainstormNodes(), state_.view().scale(), state_.view().offset(),
                                                  state_.linkDrag().sourceId());
  // Without a known press position the distance counts as infinite, so a release away from every
  // anchor then makes a new node.
  const double distance = state_.pointer().downAt() ? dragDistance(p, *state_.pointer().downAt())
                                               : std::numeric_limits<double>::infinity();
  // An anchor under the pointer wins over distance: a release there connects even 10 px from the
  // press. Elsewhere 39 px cancels and 40 px makes a node.
  if (hit) {
    finishConnectionDrag(hit->first, hit->second);
  } else if (distance >= kNewNodeDistance) {
    finishConnectionDrag(std::nullopt, std::nullopt);
  } else {
    // A short drag away from every anchor makes nothing; the snap target goes too, so the next
    // drag does not start snapped.
    clearConnectionDrag();
  }
}

// With both a target and its side it connects the two nodes, without a target id it makes a new
// node, and an id without a side adds nothing. Each path ends by clearing the drag.
void CanvasConnections::finishConnectionDrag(const std::optional<std::string>& targetId,
                                             const std::optional<ConnectionSide>& targetSide) {
  if (!state_.linkDrag().sourceId() || !state_.linkDrag().sourceSide()) {
    clearConnectionDrag();
    return;
  }
  // Looked up again at the end, since the source may have been deleted while the drag was under
  // way.
  const std::optional<MindMapNode> source = heldNode(*state_.linkDrag().sourceId());
  if (!source) {
    clearConnectionDrag();
    return;
  }
  const ConnectionSide sourceSide = *state_.linkDrag().sourceSide();
  // One undo step for the drag, also when it ends up adding nothing.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  if (targetId && targetSide) {
    if (*targetId != source->id()) {
      const std::string entry = connectionEntryText(*targetId, sourceSide, *targetSide);
      std::vector<std::string> connections = source->connections();
      // Compared without the colour part, so an existing connection between the same two sides
      // counts as known even when it is coloured.
      const bool known = std::any_of(connections.begin(), connections.end(),
                                     [&](const std::string& existing) { return entryKey(existing) == entry; });
      if (!known) {
        connections.push_back(entry);
        container_.notifier(nodesProvider).updateNode(source->copyWith({.connections = std::move(connections)}));
      }
    }
  } else if (!targetId && state_.linkDrag().point() && container_.read(selectedBrainstormIdProvider) &&
             state_.readCanEdit()) {
    connectToNewNode(*source, sourceSide);
  }
  clearConnectionDrag();
}

// The caller must have checked that the drag has a point and that a brainstorm is selected; both
// are dereferenced here without a test.
void CanvasConnections::connectToNewNode(const MindMapNode& source, ConnectionSide sourceSide) {
  const QPointF d = state_.toCanvas(*state_.linkDrag().point());
  // Half the sum of both sizes, the centre distances at which the two boxes would just touch. A
  // 200 by 100 source gives ((200 + 140) / 2, (100 + 60) / 2) = (170, 80).
  const QSizeF halfSizes((source.width() + kNewNodeWidth) / 2, (source.height() + kNewNodeHeight) / 2);
  const QPointF sourceCentre(source.x() + source.width() / 2, source.y() + source.height() / 2);
  const ConnectionSide newSide = sideFacing(d, halfSizes, sourceCentre);
  MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
  MindMapNodesNotifier::NodeOptions options;
  options.shape = source.shape();
  // The position passed is the top-left corner, so a drop at (500, 300) becomes (430, 270) and the
  // node is centred under the pointer.
  const MindMapNode created = nodes.addNode(source.colorIndex(), "", *container_.read(selectedBrainstormIdProvider),
                                            d.x() - kNewNodeWidth / 2, d.y() - kNewNodeHeight / 2, options);
  // The rest of the source's look follows in a second write, as addNode was given just the colour
  // and the shape.
  nodes.updateNode(created.copyWith({.cornerRadius = source.cornerRadius(),
                                     .strokeColorIndex = source.strokeColorIndex(),
                                     .strokeWidth = source.strokeWidth(),
                                     .fontSize = source.fontSize(),
                                     .opacity = source.opacity(),
                                     .fillColorIndex = source.fillColorIndex()}));
  // The entry is added last, when the node it points to is already in the store.
  std::vector<std::string> connections = source.connections();
  connections.push_back(connectionEntryText(created.id(), sourceSide, newSide));
  nodes.updateNode(source.copyWith({.connections = std::move(connections)}));
  // Selection and edit request share one update, so listeners hear of the change with both in
  // place.
  state_.update([&] {
    state_.selection().select({created.id()});
    state_.selection().requestEdit(created.id());
  });
}

void CanvasConnections::clearConnectionDrag() {
  state_.update([&] {
    state_.linkDrag().clear();
  });
}

void CanvasConnections::deleteSelectedConnection() {
  if (!state_.connectionSelection().selected()) return;
  // A copy, so the route does not depend on the selection while the store is being changed.
  const ConnectionRoute route = *state_.connectionSelection().selected();
  // A source another member deleted (or whose entries are already gone) leaves nothing to
  // remove: the command then only deselects, without an empty undo step.
  if (const std::optional<MindMapNode> source = heldNode(route.sourceId)) {
    const std::string key = connectionKey(route);
    std::vector<std::string> kept;
    for (const std::string& entry : source->connections()) {
      if (entryKey(entry) != key) kept.push_back(entry);
    }
    if (kept.size() != source->connections().size()) {
      container_.notifier(canvasUndoProvider).pushUndoSnapshot();
      container_.notifier(nodesProvider).updateNode(source->copyWith({.connections = std::move(kept)}));
    }
  }
  state_.update([&] { state_.connectionSelection().clear(); });
}

// The key itself stays the same, so the selected route still matches its entry after the colour
// has changed.
void CanvasConnections::setConnectionColor(std::int64_t colorIndex) {
  if (!state_.connectionSelection().selected()) return;
  const std::optional<MindMapNode> source = heldNode(state_.connectionSelection().selected()->sourceId);
  if (!source) return;
  const std::string key = connectionKey(*state_.connectionSelection().selected());
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  std::vector<std::string> connections;
  for (const std::string& entry : source->connections()) {
    if (entryKey(entry) != key) {
      connections.push_back(entry);
    } else {
      // Built from the bare key, so a new colour replaces the old one instead of being appended:
      // colour 5 turns key:2 into key:5, and -1 leaves just the key. The entry keeps its place in
      // the list.
      connections.push_back(colorIndex >= 0 ? key + ":" + std::to_string(colorIndex) : key);
    }
  }
  container_.notifier(nodesProvider).updateNode(source->copyWith({.connections = std::move(connections)}));
}

}  // namespace velmora
