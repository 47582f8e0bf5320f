#include "app/canvas/nodes/mind_map_nodes_notifier.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

std::vector<MindMapNode> MindMapNodesNotifier::readAllNodes() const { return nodesBox().values(); }

void MindMapNodesNotifier::reloadNodes() { setState(readAllNodes()); }

}  // namespace velmora
