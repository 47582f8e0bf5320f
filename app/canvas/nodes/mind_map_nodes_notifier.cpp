/*
 * Applies changes to the node list and keeps it in step with the box. Changes go to the repository
 * and the list is then read back, so the stored content decides what readers end up with. Updates
 * and moves also put the new values into the list before saving, so that readers have them at
 * once. Undo and redo take a snapshot from the canvas history and make the stored nodes of its
 * brainstorm match it.
 */
#include "app/canvas/nodes/mind_map_nodes_notifier.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/canvas/nodes/canvas_undo_provider.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/update/usage/usage_counter.h"

namespace velmora {

std::vector<MindMapNode> MindMapNodesNotifier::readAllNodes() const { return nodesBox().values(); }

// The read comes first, so when it throws, the old list stays as it was.
void MindMapNodesNotifier::reloadNodes() { setState(readAllNodes()); }

namespace {
// The list with every node of the same id as one of the given ones replaced by it.
std::vector<MindMapNode> withReplaced(std::vector<MindMapNode> list, const std::vector<MindMapNode>& replacements) {
  // Only nodes already in the list are replaced; an unknown id adds nothing. There is no early
  // exit, so with two replacements of one id the later one stays.
  for (MindMapNode& node : list) {
    for (const MindMapNode& replacement : replacements) {
      if (node.id() == replacement.id()) node = replacement;
    }
  }
  return list;
}

// The node as the box holds it; any failure of the read counts as not found.
std::optional<MindMapNode> findStoredNode(const std::string& id) {
  try {
    return nodesBox().get(id);
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

void MindMapNodesNotifier::updateNode(MindMapNode node) {
  if (isReadOnly(container())) return;
  // Shows the change before it is stored. A node whose id is not in the list yet can appear only
  // through the reload below.
  setState(withReplaced(state(), {node}));
  repository().saveNode(node);
  reloadNodes();
}

void MindMapNodesNotifier::updateNodes(const std::vector<MindMapNode>& nodes) {
  if (isReadOnly(container()) || nodes.empty()) return;
  // The last of several given nodes of one id wins, as one update after the other would leave it.
  std::unordered_map<std::string_view, const MindMapNode*> byId;
  // The map holds pointers and id views into the given nodes, not copies, so that list must stay
  // unchanged while the map is in use.
  for (const MindMapNode& node : nodes) byId.insert_or_assign(node.id(), &node);
  std::vector<MindMapNode> list = state();
  for (MindMapNode& node : list) {
    if (const auto found = byId.find(node.id()); found != byId.end()) node = *found->second;
  }
  setState(std::move(list));
  std::vector<MindMapNode> stored;
  stored.reserve(byId.size());
  for (const MindMapNode& node : nodes) {
    // Comparing addresses, not ids, picks exactly the winning entry of each id. For A1, B1, A2 the
    // map points A at A2, so B1 and A2 are saved, in the order given, and A1 is dropped.
    if (byId.at(node.id()) == &node) stored.push_back(node);
  }
  repository().saveNodes(stored);
  reloadNodes();
}

MindMapNode MindMapNodesNotifier::addNode(std::int64_t colorIndex, std::string label, std::string brainstormId,
                                          double x, double y, NodeOptions options) {
  trackUsage("action.node_create");
  // Designated initialisers must follow the order in which the fields are declared, so a new field
  // has to go in at its declared place. The caller gets the node the repository returns, while the
  // list is filled from the box by the reload.
  MindMapNode node = repository().createNode({.label = std::move(label),
                                              .colorIndex = colorIndex,
                                              .size = std::move(options.size),
                                              .parentId = std::move(options.parentId),
                                              .x = x,
                                              .y = y,
                                              .mindmapId = std::move(brainstormId),
                                              .shape = std::move(options.shape),
                                              .imagePath = std::move(options.imagePath),
                                              .width = options.width,
                                              .height = options.height,
                                              .connectedTo = std::move(options.connectedTo),
                                              .description = std::move(options.description),
                                              .cornerRadius = 12,
                                              .strokeColorIndex = -1,
                                              .strokeWidth = options.strokeWidth,
                                              .fontSize = 12,
                                              .connections = {},
                                              .rotation = 0,
                                              .opacity = 0.15,
                                              .fillColorIndex = -1,
                                              .penPoints = std::move(options.penPoints)});
  reloadNodes();
  return node;
}

void MindMapNodesNotifier::deleteNode(const std::string& id) {
  if (isReadOnly(container())) return;
  // A copy: the stores below must not see the list change under them.
  const std::vector<MindMapNode> nodes = state();
  for (const MindMapNode& node : nodes) {
    std::vector<std::string> connectedTo = node.connectedTo();
    // The erase count limits saving to nodes that really pointed at the id. This has to run before
    // the delete: these are copies from the list, and saving one afterwards could bring back a
    // child that went with the tree.
    if (std::erase(connectedTo, id) > 0) repository().saveNode(node.copyWith({.connectedTo = std::move(connectedTo)}));
  }
  repository().deleteNodeTree(id);
  reloadNodes();
}

void MindMapNodesNotifier::deleteNodesOfBrainstorm(const std::string& brainstormId) {
  // Works on a copy of the list taken before the first delete. A child may already be gone with
  // its parent when its own turn comes, so deleteNodeTree must accept an id that is no longer
  // stored.
  const std::vector<MindMapNode> nodes = state();
  for (const MindMapNode& node : nodes) {
    if (node.mindmapId() == brainstormId) repository().deleteNodeTree(node.id());
  }
  reloadNodes();
}

// The id is taken by value because the caller may pass one that lives in the list, which setState
// replaces before the id is used again.
void MindMapNodesNotifier::moveNode(std::string id, double x, double y) {
  if (isReadOnly(container())) return;
  std::vector<MindMapNode> moved = state();
  for (MindMapNode& node : moved) {
    if (node.id() == id) node = node.copyWith({.x = x, .y = y});
  }
  setState(std::move(moved));
  persistNodeMove(id, x, y);
  reloadNodes();
}

// Puts the position on the node as the box holds it, not on the list's copy, so a move writes back
// no other field from memory. A node that is not found is not saved, and moveNode's reload then
// drops it from the list too.
void MindMapNodesNotifier::persistNodeMove(const std::string& id, double x, double y) const {
  if (const std::optional<MindMapNode> stored = findStoredNode(id)) {
    repository().saveNode(stored->copyWith({.x = x, .y = y}));
  }
}

// Deletes first and saves second, since a delete can take snapshot nodes along as children. With A
// and B in the snapshot and A and C stored, C is deleted, then A and B are saved. Nodes of other
// brainstorms are left alone.
void MindMapNodesNotifier::restoreSnapshot(const std::string& brainstormId, const std::vector<MindMapNode>& nodes) {
  std::unordered_set<std::string> kept;
  for (const MindMapNode& node : nodes) kept.insert(node.id());
  const std::vector<MindMapNode> current = state();
  for (const MindMapNode& node : current) {
    if (node.mindmapId() == brainstormId && !kept.contains(node.id())) repository().deleteNodeTree(node.id());
  }
  // Also brings back a node of the snapshot that went with its parent above.
  for (const MindMapNode& node : nodes) repository().saveNode(node);
  reloadNodes();
}

// Saves without touching the list first, so readers see the nodes after the reload. An empty list
// causes neither a write nor a reload.
void MindMapNodesNotifier::storeNodes(const std::vector<MindMapNode>& nodes) {
  if (nodes.empty()) return;
  repository().saveNodes(nodes);
  reloadNodes();
}

bool MindMapNodesNotifier::undoCanvas() {
  // Checked before a step is requested, so a refused undo leaves the history untouched.
  if (isReadOnly(container())) return false;
  return restoreStep(container().notifier(canvasUndoProvider).takeUndoStep());
}

bool MindMapNodesNotifier::redoCanvas() {
  if (isReadOnly(container())) return false;
  return restoreStep(container().notifier(canvasUndoProvider).takeRedoStep());
}

bool MindMapNodesNotifier::restoreStep(const std::optional<CanvasSnapshot>& step) {
  // No step means there was nothing to undo or redo; false tells the caller that no node changed.
  if (!step) return false;
  // The history gives only steps of the brainstorm shown, taken while it was shown.
  restoreSnapshot(*step->brainstormId, step->nodes);
  return true;
}

// Changes the list alone and writes nothing; the next reloadNodes puts the box's values back.
void MindMapNodesNotifier::replaceNodesInMemory(const std::vector<MindMapNode>& nodes) {
  setState(withReplaced(state(), nodes));
}

}  // namespace velmora
