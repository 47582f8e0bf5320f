/*
 * Checks that the nodes provider holds a snapshot of the nodes box and not a live view of it. The
 * first read loads the box, repository writes then change only the storage, and reloadNodes reads
 * the box again and tells the listeners. The test walks through these steps in order on a real
 * profile and ends with a reload whose storage is closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/canvas/nodes/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/store/cask_error.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::idsOf;
using testing::testNode;

using MindMapNodesNotifierTest = testing::ProfileTest;

TEST_F(MindMapNodesNotifierTest, HoldsEveryBrainstormsNodesInKeyOrderAndReloadsFromTheBox) {
  // Nodes of two brainstorms, put in another order than their keys'.
  for (const MindMapNode& n : {testNode("n3", std::nullopt, "m1"), testNode("n1", std::nullopt, "m2"),
                               testNode("n2", std::nullopt, "m1")}) {
    nodesBox().put(n);
  }
  StateContainer container;
  // This first read fills the state, so it has to come after the puts above. The order n1, n2, n3
  // is that of the keys, and nodes of both brainstorms are included.
  EXPECT_THAT(idsOf(container.read(nodesProvider)), ElementsAre("n1", "n2", "n3"));

  std::vector<std::vector<std::string>> heard;
  // Registering does not call the listener with the present state, which is why heard can still be
  // empty after the writes.
  Subscription onNodes = container.listen(nodesProvider, [&](const auto& nodes) { heard.push_back(idsOf(nodes)); });
  const MindMapNodeRepository& repository = container.read(nodeRepositoryProvider);
  repository.createNode({.label = "new",
                         .colorIndex = 0,
                         .size = "medium",
                         .parentId = std::nullopt,
                         .x = 0,
                         .y = 0,
                         .mindmapId = "m1",
                         .shape = "rounded",
                         .imagePath = std::nullopt,
                         .width = 140,
                         .height = 60,
                         .connectedTo = {},
                         .description = std::nullopt});
  repository.deleteNodeTree("n1");
  EXPECT_THAT(heard, ::testing::IsEmpty());  // writes alone tell nobody

  container.notifier(nodesProvider).reloadNodes();
  // Two writes followed by one reload give one notification. The ASSERT protects the access to
  // heard[0] below.
  ASSERT_EQ(heard.size(), 1u);
  // Three nodes, one created and one deleted together with its tree, make three again: n1 has no
  // children that would go with it.
  EXPECT_EQ(heard[0].size(), 3u);
  EXPECT_EQ(container.read(nodesProvider).size(), 3u);

  closeProfileStorage();
  // With the storage closed the error reaches the caller, and the listener hears nothing of the
  // failed reload.
  EXPECT_THROW(container.notifier(nodesProvider).reloadNodes(), store::CaskError);
  EXPECT_EQ(heard.size(), 1u);
  openProfileStorage(kProfile);  // for TearDown
}

}  // namespace
}  // namespace velmora
