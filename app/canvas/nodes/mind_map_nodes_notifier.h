#pragma once

#include <memory>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/mind_map_node_repository.h"

namespace velmora {

// The nodes of every brainstorm, in the key order of the box "mindmap_nodes". Each change
// operation writes through the repository and ends with reloadNodes, so readers always see
// the box's content.
class MindMapNodesNotifier : public Notifier<std::vector<MindMapNode>> {
 public:
  MindMapNodesNotifier(MindMapNodeRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  // The values of the open box; raises the store's error when it is not open or closed.
  std::vector<MindMapNode> readAllNodes() const;
  // Replaces the whole list with readAllNodes(); its error reaches the caller.
  void reloadNodes();

 protected:
  const MindMapNodeRepository& repository() const { return repository_; }
  // For the current space and the edit right at the moment of an operation.
  StateContainer& container() const { return *container_; }

 private:
  MindMapNodeRepository repository_;
  StateContainer* container_;
};

// The holder on the current generation's repository, loaded at once: reading it while the
// box is not open fails with the store's error.
inline const NotifierProvider<MindMapNodesNotifier> nodesProvider{[](Ref& ref) {
  auto nodes = std::make_unique<MindMapNodesNotifier>(ref.watch(nodeRepositoryProvider), ref.container());
  nodes->reloadNodes();
  return nodes;
}};

}  // namespace velmora
