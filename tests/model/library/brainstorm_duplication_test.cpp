/*
 * Checks that duplicating a brainstorm yields a self-contained copy of the record and its nodes.
 * Source records go straight into the boxes before the container reads them; the list notifier
 * then duplicates through the operations that the nodes notifier hands it. The result is compared
 * in three places: the returned record, the notifiers' lists and the stored boxes. Copies get
 * fresh ids, so the checks find them by brainstorm id and label and translate the expected links
 * to the new ids.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/model/library/library_test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::idsOf;
using testing::testBrainstorm;
using testing::testNode;

using BrainstormDuplicationTest = testing::ProfileTest;

std::vector<MindMapNode> nodesOf(const std::vector<MindMapNode>& all, const std::string& brainstormId) {
  std::vector<MindMapNode> nodes;
  std::copy_if(all.begin(), all.end(), std::back_inserter(nodes),
               [&](const MindMapNode& n) { return n.mindmapId() == brainstormId; });
  return nodes;
}

// Finds a copy by its label, which duplication keeps while the id changes. The reference points
// into the passed vector, so that vector has to outlive it.
const MindMapNode& labelled(const std::vector<MindMapNode>& nodes, const std::string& label) {
  const auto found =
      std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& n) { return n.label() == label; });
  EXPECT_NE(found, nodes.end()) << label;
  return *found;
}

TEST_F(BrainstormDuplicationTest, CopiesEveryNodeWithFreshIdsAndLinksAimedOnlyAtTheCopies) {
  // The orders 40 and 10 leave room above both: the copy gets 0 and is listed before them.
  brainstormsBox().put(testBrainstorm("src", 40, "folder", "team"));
  brainstormsBox().put(testBrainstorm("neighbour", 10, "folder", "team"));
  // One link stays inside the brainstorm and one leads to a node of another. The first has to be
  // redirected to the child's copy, the second dropped.
  const MindMapNode root = testNode("root", std::nullopt, "src")
                               .copyWith({.label = "root", .x = 10, .y = 20, .connectedTo = {{"child", "far"}}});
  // The four connections cover the outcomes: the two complete ones to "root" are kept with the new
  // id in front, including the trailing ":3"; the one to "far" is dropped because that node is not
  // copied; "root:left" is dropped because it names just one side.
  const MindMapNode child =
      testNode("child", "root", "src")
          .copyWith({.label = "child",
                     .x = 200,
                     .y = -40,
                     .imagePath = "bild:abc.png",
                     .description = "notes",
                     .connections = {{"root:right:left", "root:top:bottom:3", "far:left:right", "root:left"}}});
  // Its parent belongs to another brainstorm, so the copy must become a root. The many drawing
  // fields hold distinct values to show up any that the copy loses.
  const MindMapNode orphan = testNode("orphan", "far", "src")
                                 .copyWith({.label = "orphan",
                                            .shape = "pen",
                                            .cornerRadius = 4,
                                            .strokeColorIndex = 2,
                                            .strokeWidth = 5,
                                            .fontSize = 18,
                                            .rotation = 30,
                                            .opacity = 0.8,
                                            .fillColorIndex = 6,
                                            .penPoints = "0,0 0.5,1"});
  const MindMapNode far = testNode("far", std::nullopt, "other").copyWith({.label = "far"});
  for (const MindMapNode& n : {root, child, orphan, far}) nodesBox().put(n);

  StateContainer container;
  // Both brainstorms belong to "team", so that space has to be current for the list to show them.
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  const testing::ScopedUsageReporter usage(container);
  const std::optional<Brainstorm> copy =
      container.notifier(brainstormsProvider).duplicateBrainstorm("src", nodeOperationsOf(nodes));

  ASSERT_TRUE(copy);
  EXPECT_NE(copy->id(), "src");
  EXPECT_EQ(copy->name(), "src_copy");
  EXPECT_EQ(copy->folderId(), "folder");
  EXPECT_EQ(copy->spaceId(), "team");
  EXPECT_EQ(copy->order(), 0);
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre(copy->id(), "neighbour", "src"));

  const std::vector<MindMapNode> copied = nodesOf(nodes.state(), copy->id());
  // Root, child and orphan are copied; "far" has another brainstorm id and is left out, even
  // though two of the nodes link to it and a third names it as parent.
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(usage.count("action.node_create"), 3);  // the copies are created through addNode
  const std::set<std::string> sourceIds{"root", "child", "orphan", "far"};
  std::set<std::string> copyIds;
  for (const MindMapNode& n : copied) {
    EXPECT_FALSE(sourceIds.contains(n.id())) << n.id();
    copyIds.insert(n.id());
  }
  // Nothing in the copy points outside it.
  for (const MindMapNode& n : copied) {
    EXPECT_TRUE(!n.parentId() || copyIds.contains(*n.parentId()));
    for (const std::string& target : n.connectedTo()) EXPECT_TRUE(copyIds.contains(target));
    // The target id is the text before the first colon, so "root:top:bottom:3" would give "root".
    for (const std::string& entry : n.connections()) EXPECT_TRUE(copyIds.contains(entry.substr(0, entry.find(':'))));
  }

  const MindMapNode& rootCopy = labelled(copied, "root");
  const MindMapNode& childCopy = labelled(copied, "child");
  const MindMapNode& orphanCopy = labelled(copied, "orphan");
  EXPECT_EQ(rootCopy.x(), 10);
  EXPECT_EQ(rootCopy.y(), 20);
  EXPECT_EQ(rootCopy.parentId(), std::nullopt);
  EXPECT_THAT(rootCopy.connectedTo(), ElementsAre(childCopy.id()));
  EXPECT_EQ(childCopy.parentId(), rootCopy.id());
  EXPECT_EQ(childCopy.x(), 200);
  EXPECT_EQ(childCopy.imagePath(), "bild:abc.png");
  EXPECT_EQ(childCopy.description(), "notes");
  EXPECT_THAT(childCopy.connections(), ElementsAre(rootCopy.id() + ":right:left", rootCopy.id() + ":top:bottom:3"));
  EXPECT_EQ(orphanCopy.parentId(), std::nullopt);
  EXPECT_THAT(orphanCopy.connectedTo(), IsEmpty());
  // Everything but the id, the brainstorm and the links is the source's.
  MindMapNode::Fields expected = orphan.fields();
  // The source's fields are taken over and just the differing ones replaced; the orphan has no
  // outgoing links to translate. Comparing the JSON then covers the written fields in one step.
  expected.id = orphanCopy.id();
  expected.mindmapId = copy->id();
  expected.parentId = std::nullopt;
  EXPECT_EQ(nodeToJson(orphanCopy), nodeToJson(MindMapNode(expected)));

  // The source is as it was, and the stored copies are what the holder lists.
  EXPECT_EQ(nodeToJson(*nodesBox().get("child")), nodeToJson(child));
  EXPECT_EQ(nodeToJson(*nodesBox().get(childCopy.id())), nodeToJson(childCopy));
}

TEST_F(BrainstormDuplicationTest, AnUnknownBrainstormGivesNoneAndCreatesNothing) {
  // The node names a brainstorm that has no record. This shows that the missing record ends the
  // duplication, even where there would be nodes to copy.
  nodesBox().put(testNode("n", std::nullopt, "ghost"));
  StateContainer container;
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);

  EXPECT_FALSE(container.notifier(brainstormsProvider).duplicateBrainstorm("ghost", nodeOperationsOf(nodes)));
  EXPECT_THAT(brainstormsBox().values(), IsEmpty());
  EXPECT_THAT(idsOf(nodesBox().values()), ElementsAre("n"));
}

}  // namespace
}  // namespace velmora
