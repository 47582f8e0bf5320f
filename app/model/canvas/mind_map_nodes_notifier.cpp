/*
 * Keeps the in-memory node list in step with the box that stores the nodes. Most changes note the
 * old and new node in the journal, write through the repository or the box, and end in
 * refreshNodes, which patches the list with what was written or falls back to a full read.
 * Previews touch the list alone and mark their keys, so that a later refresh reads those keys
 * again. Undo and redo take a step's writes from the canvas undo holder and put them back through
 * restoreNodes. The store and delete helpers leave the list alone, so a public operation has to
 * refresh after using them.
 */
#include "app/model/canvas/mind_map_nodes_notifier.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/usage/usage_counter.h"

namespace velmora {

namespace {
// Full and partial reads share this filter, so a refresh admits the same nodes as a reload.
constexpr auto kEveryNode = [](const MindMapNode&) { return true; };
}  // namespace

void MindMapNodesNotifier::reloadNodes() { setState(listing_.readAll(repository_.box(), kEveryNode)); }

void MindMapNodesNotifier::refreshNodes() {
  std::optional<std::vector<BoxListing<MindMapNode>::Entry>> written = listing_.readWritten(repository_.box(), kEveryNode);
  if (!written) {
    reloadNodes();
    return;
  }
  updateState([&written](std::vector<MindMapNode>& list) { BoxListing<MindMapNode>::place(list, *written); },
              BoxListing<MindMapNode>::keysOf(*written));
}

// The pointer leads into the list itself, so use it before the next change of the list and copy
// the node if it must live longer.
const MindMapNode* MindMapNodesNotifier::findNode(std::string_view id) const {
  const std::optional<std::size_t> at = listing_.indexOf(state(), id);
  return at ? &state()[*at] : nullptr;
}

void MindMapNodesNotifier::replaceInList(const MindMapNode& node) { replaceNodesInMemory({node}); }

std::optional<MindMapNode> MindMapNodesNotifier::storedNode(const std::string& id) const {
  try {
    return repository_.box().get(id);
  } catch (...) {
    return std::nullopt;
  }
}

// A node missing from the list is passed over by the preview but still stored, and refreshNodes
// then brings it in.
void MindMapNodesNotifier::updateNode(MindMapNode node) {
  if (isReadOnly(container())) return;
  replaceInList(node);
  storeNode(node);
  refreshNodes();
}

void MindMapNodesNotifier::updateNodes(const std::vector<MindMapNode>& nodes) {
  if (isReadOnly(container()) || nodes.empty()) return;
  // The last of several given nodes of one id wins, as one update after the other would leave it.
  std::unordered_map<std::string_view, const MindMapNode*> byId;
  // The views and pointers lead into the caller's vector, which must stay unchanged until the loop
  // below is done.
  for (const MindMapNode& node : nodes) byId.insert_or_assign(node.id(), &node);
  std::vector<MindMapNode> stored;
  stored.reserve(byId.size());
  for (const MindMapNode& node : nodes) {
    // Comparing addresses keeps just the last node of each id, in the given order: for A1, B1, A2
    // the map holds A2 and B1, so B1 and A2 are stored.
    if (byId.at(node.id()) == &node) stored.push_back(node);
  }
  storeNodesAsOne(stored);
  refreshNodes();
}

MindMapNode MindMapNodesNotifier::newNode(NewNode fields) const {
  trackUsage(*container_, "action.node_create");
  return repository().newNode(std::move(fields));
}

MindMapNode MindMapNodesNotifier::addNode(std::int64_t colorIndex, std::string label, std::string brainstormId,
                                          double x, double y, NodeOptions options) {
  trackUsage(*container_, "action.node_create");
  // Fields without an entry in NodeOptions, such as the corner radius and opacity, get fixed
  // starting values here; a later updateNode can change them.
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
  // Noted after the create, since the id is known only from the returned node. The empty
  // before-value marks a creation, so undoing the step removes the node.
  journal_->note(node.id(), std::nullopt, node);
  refreshNodes();
  return node;
}

namespace {
// The node and every node below it, as the tree delete takes them.
std::unordered_set<std::string> nodeTreeIds(const std::vector<MindMapNode>& nodes, const std::string& id) {
  // Indexing the children by parent once lets the walk below look each parent up instead of
  // scanning the whole list for every level.
  std::unordered_multimap<std::string, std::string> childrenOf;
  for (const MindMapNode& node : nodes) {
    if (node.parentId()) childrenOf.emplace(*node.parentId(), node.id());
  }
  std::unordered_set<std::string> tree{id};
  for (std::vector<std::string> open{id}; !open.empty();) {
    // Taken out before pop_back, which destroys the element; the pushes below may also move the
    // vector's storage.
    const std::string parent = std::move(open.back());
    open.pop_back();
    const auto [first, last] = childrenOf.equal_range(parent);
    for (auto child = first; child != last; ++child) {
      // Only an id new to the tree is followed, so parents that form a loop still end the walk.
      // With B under A and C under B, A leads to B and B to C, giving all three.
      if (tree.insert(child->second).second) open.push_back(child->second);
    }
  }
  return tree;
}
}  // namespace

void MindMapNodesNotifier::deleteNode(const std::string& id) { deleteNodes({id}); }

void MindMapNodesNotifier::deleteNodes(const std::vector<std::string>& ids) {
  if (isReadOnly(container()) || ids.empty()) return;
  // A copy: the stores below must not see the list change under them.
  const std::vector<MindMapNode> nodes = state();
  std::unordered_set<std::string> gone;
  for (const std::string& id : ids) {
    // An id already in here came with its whole tree, so there is nothing left to collect for it.
    if (gone.contains(id)) continue;
    gone.merge(nodeTreeIds(nodes, id));
  }
  // A connection entry names its target before the first ":".
  const auto namesGone = [&gone](const std::string& entry) { return gone.contains(entry.substr(0, entry.find(':'))); };
  std::vector<MindMapNode> dropping;
  for (const MindMapNode& node : nodes) {
    if (gone.contains(node.id())) continue;
    std::vector<std::string> connectedTo = node.connectedTo();
    std::vector<std::string> connections = node.connections();
    // The sum makes both erasures run, where a logical or would skip the second once the first had
    // removed something. With n7 gone, connectedTo {n7, n9} and connections {"n7:x"} give 1 + 1 =
    // 2, and n9 stays. An entry without a colon is compared whole.
    const auto dropped = std::erase_if(connectedTo, [&gone](const std::string& target) { return gone.contains(target); }) +
                         std::erase_if(connections, namesGone);
    if (dropped > 0) {
      dropping.push_back(node.copyWith({.connectedTo = std::move(connectedTo), .connections = std::move(connections)}));
    }
  }
  if (!dropping.empty()) storeNodesAsOne(dropping);
  // Kept apart from gone, which already holds every id of all the trees and so cannot tell which
  // ones this loop has dealt with.
  std::unordered_set<std::string> deleted;
  for (const std::string& id : ids) {
    // A node that went with the tree of an earlier one is not deleted twice.
    if (deleted.contains(id)) continue;
    const std::unordered_set<std::string> tree = nodeTreeIds(nodes, id);
    deleted.insert(tree.begin(), tree.end());
    deleteTree(id);
  }
  refreshNodes();
}

// Makes no edit-right check, so the caller has to settle that first.
void MindMapNodesNotifier::deleteNodesOfBrainstorm(const std::string& brainstormId) {
  const std::vector<MindMapNode> nodes = state();
  for (const MindMapNode& node : nodes) {
    if (node.mindmapId() == brainstormId) deleteTree(node.id());
  }
  refreshNodes();
}

void MindMapNodesNotifier::moveNode(std::string id, double x, double y) {
  if (isReadOnly(container())) return;
  if (const std::optional<std::size_t> listed = listing_.indexOf(state(), id)) {
    // The preview builds on the list's node and the store below on the box's node. A label changed
    // only in memory thus stays visible during the preview but is not written with the position.
    replaceInList(state()[*listed].copyWith({.x = x, .y = y}));
  }
  persistNodeMove(id, x, y);
  refreshNodes();
}

void MindMapNodesNotifier::moveNodes(const std::vector<NodePosition>& positions) {
  if (isReadOnly(container()) || positions.empty()) return;
  // As the box holds each node, so fields changed only in memory are not stored by the move.
  std::unordered_map<std::string_view, std::size_t> at;
  std::vector<MindMapNode> moved;
  for (const NodePosition& position : positions) {
    // The index is the place the node will take in moved if it is pushed next, so a repeated id
    // finds its earlier copy. For A to (1, 1) and then A to (5, 5), one node is stored, at (5, 5).
    const auto [found, inserted] = at.try_emplace(position.id, moved.size());
    if (!inserted) {
      moved[found->second] = moved[found->second].copyWith({.x = position.x, .y = position.y});
    } else if (const std::optional<MindMapNode> stored = storedNode(position.id)) {
      moved.push_back(stored->copyWith({.x = position.x, .y = position.y}));
    } else {
      // Without this, the next node pushed would take the index kept for the missing one, and a
      // repeat of the missing id would then move the wrong node.
      at.erase(found);
    }
  }
  if (!moved.empty()) storeNodesAsOne(moved);
  refreshNodes();
}

void MindMapNodesNotifier::persistNodeMove(const std::string& id, double x, double y) const {
  if (const std::optional<MindMapNode> stored = storedNode(id)) {
    storeNode(stored->copyWith({.x = x, .y = y}));
  }
}

void MindMapNodesNotifier::restoreSnapshot(const std::string& brainstormId, const std::vector<MindMapNode>& nodes) {
  std::unordered_set<std::string> kept;
  for (const MindMapNode& node : nodes) kept.insert(node.id());
  const std::vector<MindMapNode> current = state();
  for (const MindMapNode& node : current) {
    // Takes the nodes below along even when they are kept: if the snapshot holds only C and C lies
    // under A, deleting A removes C until the loop below stores it again.
    if (node.mindmapId() == brainstormId && !kept.contains(node.id())) deleteTree(node.id());
  }
  // Also brings back a node of the snapshot that went with its parent above.
  for (const MindMapNode& node : nodes) storeNode(node);
  reloadNodes();
}

void MindMapNodesNotifier::storeNodes(const std::vector<MindMapNode>& nodes) {
  if (nodes.empty()) return;
  // Goes past storeNodesAsOne, which is why the journal hears nothing of these nodes.
  repository().saveNodes(nodes);
  reloadNodes();
}

void MindMapNodesNotifier::restoreNodes(const std::vector<RecordChange<MindMapNode>>& writes) {
  // A step is written back as the step was made: its nodes in one write, the nodes it created
  // removed in one more, and one reload, however many nodes it holds.
  std::vector<MindMapNode> stored;
  std::vector<std::string> removed;
  // Nodes are alike when their fields are, which for thousands of nodes costs far less than
  // comparing their JSON forms.
  const auto same = [](const std::optional<MindMapNode>& a, const std::optional<MindMapNode>& b) {
    if (!a || !b) return !a && !b;
    // Copies that share one set of fields are settled by address, without comparing field by
    // field.
    return &a->fields() == &b->fields() || a->fields() == b->fields();
  };
  for (const RecordChange<MindMapNode>& write : writes) {
    if (same(write.before, write.after)) continue;
    // An after-value is written whether the node exists now or not, so undoing a deletion creates
    // it again; a before-value alone means the node has to go.
    if (write.after) {
      stored.push_back(*write.after);
    } else if (write.before) {
      // The node alone: a child that the step did not create is not the step's to delete.
      removed.push_back(write.id);
    }
  }
  if (!stored.empty()) storeNodesAsOne(stored);
  // Removes by key instead of through deleteTree, which would take the children along.
  repository_.box().removeAll(removed);
  refreshNodes();
}

void MindMapNodesNotifier::storeNode(const MindMapNode& node) const {
  // The old value must be read before the save. Afterwards the box would return the new node as
  // its own before-value and the step would have nothing to undo. The recording check spares that
  // read when no step is open.
  if (journal_->recording()) journal_->note(node.id(), storedNode(node.id()), node);
  repository().saveNode(node);
}

void MindMapNodesNotifier::storeNodesAsOne(const std::vector<MindMapNode>& nodes) const {
  if (journal_->recording()) {
    // All old values are noted before the single write. updateNodes and moveNodes pass one node
    // per id, because a second one would be noted against the same old value.
    for (const MindMapNode& node : nodes) journal_->note(node.id(), storedNode(node.id()), node);
  }
  repository().saveNodes(nodes);
}

// Without a recording the repository deletes the tree in one call. While recording, each node is
// read, noted and removed in turn, so that undo can bring back every one of them.
void MindMapNodesNotifier::deleteTree(const std::string& id) const {
  if (!journal_->recording()) {
    repository().deleteNodeTree(id);
    return;
  }
  const RecordBox<MindMapNode> box = repository_.box();
  for (const std::string& gone : repository().nodeTreeIds(id)) {
    journal_->note(gone, box.get(gone), std::nullopt);
    box.remove(gone);
  }
}

bool MindMapNodesNotifier::undoCanvas() {
  // Checked before the step is taken, because taking it already moves it to the other stack; a
  // viewer would otherwise lose the step without any node changing.
  if (isReadOnly(container())) return false;
  // Current nodes are read from the box and not from the list, so unsaved previews do not get into
  // the redo step.
  return restoreStep(container().notifier(canvasUndoProvider).takeUndoStep([this](const std::string& id) { return storedNode(id); }));
}

bool MindMapNodesNotifier::redoCanvas() {
  if (isReadOnly(container())) return false;
  return restoreStep(container().notifier(canvasUndoProvider).takeRedoStep([this](const std::string& id) { return storedNode(id); }));
}

bool MindMapNodesNotifier::restoreStep(const std::optional<std::vector<RecordChange<MindMapNode>>>& writes) {
  if (!writes) return false;
  restoreNodes(*writes);
  return true;
}

void MindMapNodesNotifier::replaceNodesInMemory(const std::vector<MindMapNode>& nodes) {
  // Each node found in the list by its id, so a preview frame of a few nodes costs those few.
  std::vector<std::string> ids;
  ids.reserve(nodes.size());
  for (const MindMapNode& node : nodes) {
    // Marked even when the list lacks the node, so the next refresh reads this key and replaces
    // the preview with what the box holds.
    listing_.shownOnlyInList(node.id());
    ids.push_back(node.id());
  }
  updateState(
      [this, &nodes](std::vector<MindMapNode>& list) {
        for (const MindMapNode& node : nodes) {
          // Nodes the list does not hold are skipped, not inserted, so a preview cannot change the
          // list's length or key order.
          if (const std::optional<std::size_t> at = listing_.indexOf(list, node.id())) list[*at] = node;
        }
      },
      std::move(ids));
}

}  // namespace velmora
