/*
 * Checks what deleting a folder tree, deleting a brainstorm and submitting a folder name do to the
 * stored records and the selection. The fixture writes a three-level tree through a container that
 * is gone before the test body starts, so each test opens its own container and sees only what was
 * persisted in the profile. The ids kept in the fixture link the two stages. Each test then calls
 * one of the library actions and reads the providers back.
 */
#include "app/library/tree/library_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::idsOf;

// A folder with two levels of subfolders, a brainstorm with a node in each, and a brainstorm
// with a node at the root.
class FolderTreeDeletionTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    StateContainer container;
    auto& folders = container.notifier(foldersProvider);
    top = folders.addFolder("Top")->id();
    middle = folders.addFolder("Middle", "brainstorm", top)->id();
    bottom = folders.addFolder("Bottom", "brainstorm", middle)->id();
    auto& brainstorms = container.notifier(brainstormsProvider);
    root = brainstorms.addBrainstorm("Root")->id();
    inMiddle = brainstorms.addBrainstorm("In middle", std::nullopt, middle)->id();
    inBottom = brainstorms.addBrainstorm("In bottom", std::nullopt, bottom)->id();
    // One node per brainstorm, so the list of node owners should match the list of brainstorms
    // after each deletion.
    for (const std::string& id : {root, inMiddle, inBottom}) container.notifier(nodesProvider).addNode(0, "n", id, 0, 0);
  }

  // Gives the owning brainstorm of each node instead of the node itself, so a node left behind by
  // a deleted brainstorm shows up as an extra id.
  static std::vector<std::string> nodeBrainstorms(StateContainer& container) {
    std::vector<std::string> ids;
    for (const MindMapNode& node : container.read(nodesProvider)) ids.push_back(node.mindmapId());
    return ids;
  }

  std::string top, middle, bottom, root, inMiddle, inBottom;
};

TEST_F(FolderTreeDeletionTest, RemovesTheSubtreeWithItsBrainstormsAndNodesAndMovesTheSelection) {
  StateContainer container;
  // The selection sits two levels below the folder being deleted, so it can only end at root if
  // the deletion looks at the whole subtree and not just at the direct children.
  container.notifier(selectedBrainstormIdProvider).set(inBottom);

  deleteFolderTree(container, top);

  EXPECT_THAT(container.read(brainstormFoldersProvider), IsEmpty());
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre(root));
  EXPECT_THAT(nodeBrainstorms(container), ElementsAre(root));
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), root);
}

TEST_F(FolderTreeDeletionTest, DeletesNothingForAViewerNotEvenNodes) {
  StateContainer container;
  container.override(canEditProvider, [](Ref&) { return false; });
  // The same starting point as in the test above, so the refused permission alone has to keep the
  // selection and all three kinds of records as they were.
  container.notifier(selectedBrainstormIdProvider).set(inBottom);

  deleteFolderTree(container, top);

  EXPECT_EQ(container.read(brainstormFoldersProvider).size(), 3u);
  EXPECT_EQ(container.read(brainstormsProvider).size(), 3u);
  EXPECT_EQ(nodeBrainstorms(container).size(), 3u);
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), inBottom);
}

TEST_F(FolderTreeDeletionTest, DeletingTheOnlySelectedBrainstormLeavesNoSelection) {
  StateContainer container;
  // Clears away the other two brainstorms first. Root is then the last one, and no neighbour is
  // left for the selection to move to.
  deleteFolderTree(container, top);
  container.notifier(selectedBrainstormIdProvider).set(root);
  // A copy, not a reference: it still holds root while the deletion changes the provider's own
  // list.
  const std::vector<Brainstorm> list = container.read(brainstormsProvider);

  deleteBrainstormFromMenu(container, root, true, list);

  EXPECT_THAT(container.read(brainstormsProvider), IsEmpty());
  EXPECT_THAT(nodeBrainstorms(container), IsEmpty());
  EXPECT_EQ(container.read(selectedBrainstormIdProvider), std::nullopt);
}

TEST_F(FolderTreeDeletionTest, FolderNamesAreTrimmedAndABlankOneStoresNothing) {
  StateContainer container;
  // Collapsed beforehand so that the last expectation shows that adding a subfolder opens its
  // parent again.
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed(top);

  // With a parent and no folder id the call creates a folder; with a folder id, as in the third
  // call, it renames that one. The result tells whether a name was stored.
  EXPECT_FALSE(submitFolderName(container, "   ", top, std::nullopt));
  EXPECT_TRUE(submitFolderName(container, "  Ideas  ", top, std::nullopt));
  EXPECT_TRUE(submitFolderName(container, " Renamed ", std::nullopt, bottom));

  std::vector<std::string> names;
  for (const Folder& f : container.read(brainstormFoldersProvider)) names.push_back(f.name());
  // The names come in alphabetical order although Top was created first. Bottom is missing because
  // it became Renamed, and the blank name added no fifth folder.
  EXPECT_THAT(names, ElementsAre("Ideas", "Middle", "Renamed", "Top"));
  EXPECT_FALSE(container.notifier(collapsedFoldersProvider).isCollapsed(top));
}

}  // namespace
}  // namespace velmora
