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

constexpr double kNewNodeWidth = 140;
constexpr double kNewNodeHeight = 60;

double dragDistance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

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
    return velmora::hitConnection(p, *shown, state_.scale, state_.viewOffset);
  }
  return velmora::hitConnection(p, brainstormNodes(), state_.scale, state_.viewOffset);
}

std::optional<MindMapNode> CanvasConnections::heldNode(const std::string& id) const {
  const std::vector<MindMapNode>& nodes = container_.read(nodesProvider);
  if (const MindMapNode* node = findNodeById(nodes, id)) return *node;
  return std::nullopt;
}

void CanvasConnections::onAnchorPressed(const std::string& nodeId, ConnectionSide side) {
  state_.update([&] {
    state_.linkSourceId = nodeId;
    state_.linkSourceSide = side;
    state_.linkDragPoint = state_.lastPointer;
  });
}

void CanvasConnections::onAnchorDrop(const std::string& nodeId, ConnectionSide side) {
  if (state_.linkSourceId && *state_.linkSourceId != nodeId) finishConnectionDrag(nodeId, side);
}

void CanvasConnections::updateConnectionDrag(const QPointF& p) {
  state_.update([&] {
    state_.linkDragPoint = p;
    if (!state_.linkDragActive && state_.pointerDownAt) {
      state_.linkDragActive = dragDistance(p, *state_.pointerDownAt) >= kDragThreshold;
    }
    if (!state_.linkDragActive) return;
    if (const ConnectionIndex* index = storedIndex_ ? storedIndex_() : nullptr) {
      state_.linkSnapTarget = hitAnchor(p, *index, state_.scale, state_.viewOffset, state_.linkSourceId);
    } else {
      const std::vector<MindMapNode> stored =
          displayedNodesOf(container_.read(nodesProvider), container_.read(selectedBrainstormIdProvider), {});
      state_.linkSnapTarget = hitAnchor(p, stored, state_.scale, state_.viewOffset, state_.linkSourceId);
    }
    if (state_.linkSnapTarget) state_.linkTargetCandidate = state_.linkSnapTarget;
  });
}

void CanvasConnections::refreshLinkDraft() {
  const BrainstormCanvasState& s = state_;
  const bool live = s.linkDragActive && s.linkSourceId && s.linkSourceSide && s.linkDragPoint;
  std::string key;
  QPointF at;
  if (live) {
    at = s.toCanvas(*s.linkDragPoint);
    key = *s.linkSourceId + "|" + sideName(*s.linkSourceSide) + "|" + std::to_string(std::lround(at.x())) + "|" +
          std::to_string(std::lround(at.y())) + "|" + (s.linkSnapTarget ? s.linkSnapTarget->first : "") + "|" +
          (s.linkSnapTarget ? sideName(s.linkSnapTarget->second) : "");
  }
  if (state_.lastLinkDraftText == key) return;
  state_.lastLinkDraftText = key;
  std::optional<LinkDraft> draft;
  if (live) {
    draft = LinkDraft{.fromId = *s.linkSourceId, .side = sideName(*s.linkSourceSide), .x = at.x(), .y = at.y()};
    if (s.linkSnapTarget) {
      draft->targetId = s.linkSnapTarget->first;
      draft->targetSide = sideName(s.linkSnapTarget->second);
    }
  }
  presenceSender(container_).sendLinkDraft(draft);
}

void CanvasConnections::releaseConnectionDrag(const QPointF& p) {
  const std::optional<NodeAnchor> hit = hitAnchor(p, brainstormNodes(), state_.scale, state_.viewOffset,
                                                  state_.linkSourceId);
  const double distance = state_.pointerDownAt ? dragDistance(p, *state_.pointerDownAt)
                                               : std::numeric_limits<double>::infinity();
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

void CanvasConnections::finishConnectionDrag(const std::optional<std::string>& targetId,
                                             const std::optional<ConnectionSide>& targetSide) {
  if (!state_.linkSourceId || !state_.linkSourceSide) {
    clearConnectionDrag();
    return;
  }
  const std::optional<MindMapNode> source = heldNode(*state_.linkSourceId);
  if (!source) {
    clearConnectionDrag();
    return;
  }
  const ConnectionSide sourceSide = *state_.linkSourceSide;
  // One undo step for the drag, also when it ends up adding nothing.
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  if (targetId && targetSide) {
    if (*targetId != source->id()) {
      const std::string entry = connectionEntryText(*targetId, sourceSide, *targetSide);
      std::vector<std::string> connections = source->connections();
      const bool known = std::any_of(connections.begin(), connections.end(),
                                     [&](const std::string& existing) { return entryKey(existing) == entry; });
      if (!known) {
        connections.push_back(entry);
        container_.notifier(nodesProvider).updateNode(source->copyWith({.connections = std::move(connections)}));
      }
    }
  } else if (!targetId && state_.linkDragPoint && container_.read(selectedBrainstormIdProvider) &&
             state_.readCanEdit()) {
    connectToNewNode(*source, sourceSide);
  }
  clearConnectionDrag();
}

void CanvasConnections::connectToNewNode(const MindMapNode& source, ConnectionSide sourceSide) {
  const QPointF d = state_.toCanvas(*state_.linkDragPoint);
  const QSizeF halfSizes((source.width() + kNewNodeWidth) / 2, (source.height() + kNewNodeHeight) / 2);
  const QPointF sourceCentre(source.x() + source.width() / 2, source.y() + source.height() / 2);
  const ConnectionSide newSide = sideFacing(d, halfSizes, sourceCentre);
  MindMapNodesNotifier& nodes = container_.notifier(nodesProvider);
  MindMapNodesNotifier::NodeOptions options;
  options.shape = source.shape();
  const MindMapNode created = nodes.addNode(source.colorIndex(), "", *container_.read(selectedBrainstormIdProvider),
                                            d.x() - kNewNodeWidth / 2, d.y() - kNewNodeHeight / 2, options);
  nodes.updateNode(created.copyWith({.cornerRadius = source.cornerRadius(),
                                     .strokeColorIndex = source.strokeColorIndex(),
                                     .strokeWidth = source.strokeWidth(),
                                     .fontSize = source.fontSize(),
                                     .opacity = source.opacity(),
                                     .fillColorIndex = source.fillColorIndex()}));
  std::vector<std::string> connections = source.connections();
  connections.push_back(connectionEntryText(created.id(), sourceSide, newSide));
  nodes.updateNode(source.copyWith({.connections = std::move(connections)}));
  state_.update([&] {
    state_.selectedIds = {created.id()};
    state_.editRequestNodeId = created.id();
  });
}

void CanvasConnections::clearConnectionDrag() {
  state_.update([&] {
    state_.linkSourceId.reset();
    state_.linkSourceSide.reset();
    state_.linkDragPoint.reset();
    state_.linkSnapTarget.reset();
    state_.linkDragActive = false;
  });
}

void CanvasConnections::deleteSelectedConnection() {
  if (!state_.selectedConnection) return;
  const ConnectionRoute route = *state_.selectedConnection;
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
  state_.update([&] { state_.selectedConnection.reset(); });
}

void CanvasConnections::setConnectionColor(std::int64_t colorIndex) {
  if (!state_.selectedConnection) return;
  const std::optional<MindMapNode> source = heldNode(state_.selectedConnection->sourceId);
  if (!source) return;
  const std::string key = connectionKey(*state_.selectedConnection);
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  std::vector<std::string> connections;
  for (const std::string& entry : source->connections()) {
    if (entryKey(entry) != key) {
      connections.push_back(entry);
    } else {
      connections.push_back(colorIndex >= 0 ? key + ":" + std::to_string(colorIndex) : key);
    }
  }
  container_.notifier(nodesProvider).updateNode(source->copyWith({.connections = std::move(connections)}));
}

}  // namespace velmora
