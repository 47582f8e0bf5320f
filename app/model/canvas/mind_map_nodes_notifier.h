#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/undo/change_journal.h"
#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/box_listing.h"
#include "app/data/repositories/mind_map_node_repository.h"

namespace velmora {

// The nodes of every brainstorm, in the key order of the box "mindmap_nodes". Each change
// operation writes through the repository and ends with the list equal to the box: a change of
// a few nodes brings in only the entries written since the list was read (a change notice
// naming their ids, see Notifier::changedIdsSince); batches and whatever cannot be brought in
// that way read the box in full.
class MindMapNodesNotifier : public Notifier<std::vector<MindMapNode>> {
 public:
  MindMapNodesNotifier(MindMapNodeRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  // Replaces the whole list with the values of the open box; the store's error when it is not
  // open or closed reaches the caller.
  void reloadNodes();
  // Brings in the nodes written since the list was read, or reloads when it cannot.
  void refreshNodes();
  // The node of the list with the id, or null; found by halves of the key order.
  const MindMapNode* findNode(std::string_view id) const;

  // What addNode gives a new node that the caller leaves out.
  struct NodeOptions {
    std::string shape = "rounded";
    std::string size = "medium";
    double width = 140;
    double height = 60;
    std::vector<std::string> connectedTo{};
    std::optional<std::string> parentId{};
    std::optional<std::string> imagePath{};
    std::optional<std::string> description{};
    std::optional<std::string> penPoints{};
    double strokeWidth = 2;
  };

  // The change operations. Those that the edit right guards read it at the moment of the call
  // and do nothing for a viewer. Each ends with reloadNodes; box errors reach the caller.

  // Replaces the node with the same id (storing it also when the list had none). The node and
  // the id of moveNode are taken by value: callers hand in entries of this holder's own list,
  // which the first step replaces.
  void updateNode(MindMapNode node);
  // updateNode for several nodes in one write with one reload; a node the list does not hold
  // yet is created (its undo step then deletes it).
  void updateNodes(const std::vector<MindMapNode>& nodes);
  // A node record with a new id and the given fields, not stored yet: for callers that build
  // several new nodes aiming at each other before updateNodes stores them together. Counts
  // the creation, as addNode does.
  MindMapNode newNode(NewNode fields) const;
  // Counts the creation first, so a failing store still counts. No edit-right check: the
  // creating commands make it.
  MindMapNode addNode(std::int64_t colorIndex, std::string label, std::string brainstormId, double x, double y,
                      NodeOptions options);
  MindMapNode addNode(std::int64_t colorIndex, std::string label, std::string brainstormId, double x, double y) {
    return addNode(colorIndex, std::move(label), std::move(brainstormId), x, y, NodeOptions{});
  }
  // Deletes the node with every node below it, and drops the entries of the other nodes'
  // connectedTo and connections that name one of them, so no line points at nothing. The
  // canvas and the local API both delete through here.
  void deleteNode(const std::string& id);
  // deleteNode for several nodes: one write of the nodes whose entries are dropped, the trees
  // deleted, one reload.
  void deleteNodes(const std::vector<std::string>& ids);
  void deleteNodesOfBrainstorm(const std::string& brainstormId);
  // Writes the new position onto the node as the box holds it, so fields changed only in
  // memory are not stored by a move; a node missing from the box is not stored.
  void moveNode(std::string id, double x, double y);
  // moveNode for several nodes in one write with one reload.
  struct NodePosition {
    std::string id;
    double x;
    double y;
  };
  void moveNodes(const std::vector<NodePosition>& positions);
  // Makes the brainstorm's nodes equal to the given ones: the brainstorm's other nodes are
  // deleted with the nodes below them, then every given node is stored. No edit-right check.
  // For an import into a new brainstorm; undo takes back single steps instead (restoreNodes).
  void restoreSnapshot(const std::string& brainstormId, const std::vector<MindMapNode>& nodes);
  // Stores the nodes as given in one write with one reload (the nodes of new brainstorms, such
  // as an import's). No edit-right check, and no undo step.
  void storeNodes(const std::vector<MindMapNode>& nodes);
  // Take the newest undo (redo) step of the brainstorm shown back: only the nodes that step
  // wrote are written again. True when a step was taken: the canvas then clears its selection
  // and its selected connection. Nothing for a viewer, without a brainstorm or without a step.
  bool undoCanvas();
  bool redoCanvas();
  // Writes an undo or redo step back: each node becomes its `after` (none deletes that node
  // alone), nodes already as they are to become are not written; one reload at the end.
  void restoreNodes(const std::vector<RecordChange<MindMapNode>>& writes);
  // Replaces the nodes with the same ids in the list only, for live previews; nothing is stored.
  void replaceNodesInMemory(const std::vector<MindMapNode>& nodes);

  // Where this holder's node writes are noted while an undo step is recorded.
  const std::shared_ptr<ChangeJournal<MindMapNode>>& journal() const { return journal_; }

  // For places that want a function from a node to its id.
  static const std::string& idOf(const MindMapNode& node) { return node.id(); }

 protected:
  const MindMapNodeRepository& repository() const { return repository_; }
  // For the current space and the edit right at the moment of an operation.
  StateContainer& container() const { return *container_; }

 private:
  // The node as the box holds it; any failure of the read counts as not found.
  std::optional<MindMapNode> storedNode(const std::string& id) const;
  // The new position onto the node as the box holds it; nothing when it cannot be read.
  void persistNodeMove(const std::string& id, double x, double y) const;
  // The node replaced in the list only, as a preview before its store; the next refresh reads
  // its key again, stored or not.
  void replaceInList(const MindMapNode& node);
  // The writes of an undo or redo step, restored; false for none.
  bool restoreStep(const std::optional<std::vector<RecordChange<MindMapNode>>>& writes);
  // Every node write goes through these, so that an undo step learns what it wrote.
  void storeNode(const MindMapNode& node) const;
  // storeNode for several nodes in one write of the box.
  void storeNodesAsOne(const std::vector<MindMapNode>& nodes) const;
  void deleteTree(const std::string& id) const;

  MindMapNodeRepository repository_;
  StateContainer* container_;
  BoxListing<MindMapNode> listing_;
  std::shared_ptr<ChangeJournal<MindMapNode>> journal_ = std::make_shared<ChangeJournal<MindMapNode>>();
};

// The holder on the current generation's repository, loaded at once: reading it while the
// box is not open fails with the store's error.
inline const NotifierProvider<MindMapNodesNotifier> nodesProvider{[](Ref& ref) {
  auto nodes = std::make_unique<MindMapNodesNotifier>(ref.watch(nodeRepositoryProvider), ref.container());
  nodes->reloadNodes();
  return nodes;
}};

}  // namespace velmora
