/*
 * Runs the node list holder against a real profile box and compares what it holds with what is
 * stored. The first test reads the list in key order and shows that listeners hear of repository
 * writes only once a reload is asked for. The second sends single-node changes through the holder
 * and, after each, compares list and box as JSON and asks which ids the last notice named.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/model/canvas/mind_map_nodes_notifier.h"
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
  // The nodes are put before this first read, which loads the list; a later put would stay unseen
  // until a reload.
  EXPECT_THAT(idsOf(container.read(nodesProvider)), ElementsAre("n1", "n2", "n3"));

  std::vector<std::vector<std::string>> heard;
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
  ASSERT_EQ(heard.size(), 1u);
  // Three stored, one created and n1 deleted: 3 + 1 - 1 = 3, all brought by a single notice.
  EXPECT_EQ(heard[0].size(), 3u);
  EXPECT_EQ(container.read(nodesProvider).size(), 3u);

  closeProfileStorage();
  // A reload that cannot read the box throws without telling the listeners, so the number of
  // notices stays at 1.
  EXPECT_THROW(container.notifier(nodesProvider).reloadNodes(), store::CaskError);
  EXPECT_EQ(heard.size(), 1u);
  openProfileStorage(kProfile);  // for TearDown
}

// Turns whole records into text, so that a stale label or position shows up, which comparing ids
// would miss.
std::vector<std::string> jsonTexts(const std::vector<MindMapNode>& list) {
  std::vector<std::string> texts;
  for (const MindMapNode& node : list) texts.push_back(nodeToJson(node).dump());
  return texts;
}

// Changes of a node or two bring only the written entries into the list. A preview shown only in
// memory must not outlive the next change of another node: the list equals the box after every
// change operation, as a full reading would give it.
TEST_F(MindMapNodesNotifierTest, ChangesOfSingleNodesLeaveTheListAsAFullReloadWould) {
  for (const char* id : {"n2", "n4", "n6"}) nodesBox().put(testNode(id, std::nullopt, "m1"));
  nodesBox().put(testNode("c6", std::string("n6"), "m1"));
  StateContainer container;
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  // Looked up when a case runs, not when the table is built: n1 is in the box only after the first
  // case, so the cases depend on their order. The id must be stored, because the optional is
  // dereferenced.
  const auto storedNode = [](const std::string& id) { return *nodesBox().get(id); };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> named;  // what the last notice of the change names
  };
  const std::vector<Case> cases = {
      {"put new", [&] { nodes.updateNode(testNode("n1", std::nullopt, "m1")); }, {"n1"}},
      {"put changed", [&] { nodes.updateNode(storedNode("n4").copyWith({.label = "renamed"})); }, {"n4"}},
      {"moved", [&] { nodes.moveNode("n2", 40, 50); }, {"n2"}},
      {"a preview, then a change of another node",
       [&] {
         // The label is shown but not stored. The update of n1 must therefore bring n4 back from
         // the box as well, which is why the notice names both ids.
         nodes.replaceNodesInMemory({storedNode("n4").copyWith({.label = "only shown"})});
         nodes.updateNode(storedNode("n1").copyWith({.label = "changed"}));
       },
       {"n4", "n1"}},
      {"a node missing from the box moved", [&] { nodes.moveNode("gone", 1, 2); }, {}},
      {"deleted with the node below it", [&] { nodes.deleteNode("n6"); }, {"n6", "c6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(jsonTexts(nodes.state()), jsonTexts(nodesBox().values()));
    // Counting from one revision back asks for the newest notice alone. Moving a node that is not
    // stored must give an empty list here, not nullopt.
    const std::optional<std::vector<std::string>> named = nodes.changedIdsSince(nodes.revision() - 1);
    ASSERT_TRUE(named);
    EXPECT_THAT(*named, ::testing::UnorderedElementsAreArray(c.named));
  }
}

}  // namespace
}  // namespace velmora
