/*
 * Checks the folder tree: listing by area and space, adding, renaming, moving and deleting, and
 * that a viewer changes nothing. Tests put records straight into the box, then act through the
 * notifier and compare its list with what is stored. Refused changes are recognised by an
 * unchanged box, measured from a file offset taken after the first read of the edit right. The
 * move cases share one body and describe small trees as pairs of id and parent.
 */
#include "app/model/library/folder_list_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/model/library/library_test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::idsOf;
using testing::testBrainstorm;
using testing::testFolder;

class FolderListNotifierTest : public testing::ProfileTest {
 protected:
  // Writes past the notifier. Once the notifier has loaded its list, it needs reloadFolders() to
  // see such records.
  static void put(std::initializer_list<Folder> folders) {
    for (const Folder& f : folders) foldersBox().put(f);
  }
  // Rebuilds the folder from a changed copy of its fields, so everything except the name stays as
  // the test record had it.
  static Folder named(Folder folder, std::string name) {
    Folder::Fields fields = folder.fields();
    fields.name = std::move(name);
    return Folder(std::move(fields));
  }
  // The folder has to be stored, as the lookup is dereferenced unchecked. An empty result means
  // that it lies at the root.
  static std::optional<std::string> storedParent(const std::string& id) {
    return foldersBox().get(id)->parentFolderId();
  }
  // Where the next write goes, once the first read of the edit right has given unassigned
  // records their space (which rewrites them).
  static std::int64_t boxEndAfterStart(StateContainer& container) {
    container.read(canEditProvider);
    return foldersBox().box().file().writeOffset();
  }
};

TEST_F(FolderListNotifierTest, ListsBothAreasOfTheCurrentSpaceByNameIgnoringCase) {
  // The names mix upper and lower case: the expected order is Alpha, apple, Banana, beta, whereas
  // a plain comparison would put Banana before apple. "Ärger" comes after beta, so the umlaut is
  // not sorted as an A. Folder 2 is the one board folder, and folder 6 belongs to another space.
  put({named(testFolder("1"), "beta"), named(testFolder("2", std::nullopt, "personal", "board"), "Alpha"),
       named(testFolder("3"), "Ärger"), named(testFolder("4"), "apple"), named(testFolder("5"), "Banana"),
       named(testFolder("6", std::nullopt, "team"), "aaa")});
  StateContainer container;

  EXPECT_THAT(idsOf(container.read(foldersProvider)), ElementsAre("2", "4", "5", "1", "3"));
  // The lists per area keep the order of the full list and leave out the folders of the other
  // area.
  EXPECT_THAT(idsOf(container.read(brainstormFoldersProvider)), ElementsAre("4", "5", "1", "3"));
  EXPECT_THAT(idsOf(container.read(boardFoldersProvider)), ElementsAre("2"));
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_THAT(idsOf(container.read(brainstormFoldersProvider)), ElementsAre("6"));
}

TEST_F(FolderListNotifierTest, AddStoresTheFolderInTheCurrentSpace) {
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");

  FolderListNotifier& folders = container.notifier(foldersProvider);
  const Folder plain = *folders.addFolder("Plain");
  // The parent id names no stored folder and is still taken over as given.
  const Folder board = *folders.addFolder("Sub", "board", "ghost-parent", 4);

  EXPECT_EQ(plain.area(), "brainstorm");
  EXPECT_EQ(plain.parentFolderId(), std::nullopt);
  EXPECT_EQ(board.area(), "board");
  EXPECT_EQ(board.parentFolderId(), "ghost-parent");
  EXPECT_EQ(board.colorIndex(), 4);
  for (const Folder& f : {plain, board}) EXPECT_EQ(foldersBox().get(f.id())->spaceId(), "team");
  EXPECT_THAT(idsOf(folders.state()), ElementsAre(plain.id(), board.id()));
}

// One attempted move in a small tree. Where the move is refused, the expected parent is the old
// one and differs from the requested one.
struct MoveCase {
  const char* name;
  std::vector<std::pair<std::string, std::optional<std::string>>> tree;  // id, parent
  std::string moved;
  std::optional<std::string> newParent;
  std::optional<std::string> expectedParent;
};

class FolderMoveTest : public FolderListNotifierTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FolderMoveTest, RefusesOnlyMovesIntoTheFolderItselfOrItsDescendants) {
  const MoveCase& c = GetParam();
  for (const auto& [id, parent] : c.tree) foldersBox().put(testFolder(id, parent));
  StateContainer container;
  // The offset is taken after the tree is stored, so that anything written later comes from the
  // move.
  const std::int64_t before = boxEndAfterStart(container);

  container.notifier(foldersProvider).moveFolder(c.moved, c.newParent);

  EXPECT_EQ(storedParent(c.moved), c.expectedParent);
  const bool refused = testing::writtenKeysFrom(foldersBox().box(), before).empty();
  // A refused move must leave the box unwritten, not store the old parent again; an accepted one
  // must write.
  EXPECT_EQ(refused, c.expectedParent != c.newParent);
}

using P = std::optional<std::string>;
// In IntoADeepDescendant the parents of C are B and then A, the moved folder itself, so A stays
// under R. UnderAStoredLoopWithoutIt has X and Y as each other's parent: following the parents
// never reaches A or a root, yet the move has to finish and be accepted. A chain that ends in a
// missing folder does not contain A either and is accepted too.
INSTANTIATE_TEST_SUITE_P(
    TreeShapes, FolderMoveTest,
    ::testing::Values(MoveCase{"IntoItself", {{"A", P()}}, "A", "A", P()},
                      MoveCase{"IntoItsChild", {{"A", P()}, {"B", "A"}}, "A", "B", P()},
                      MoveCase{"IntoADeepDescendant", {{"A", "R"}, {"R", P()}, {"B", "A"}, {"C", "B"}}, "A", "C", "R"},
                      MoveCase{"ChildOutToTheRoot", {{"A", P()}, {"B", "A"}}, "B", P(), P()},
                      MoveCase{"UnderASibling", {{"A", P()}, {"B", P()}}, "A", "B", "B"},
                      MoveCase{"UnderItsGrandparent", {{"A", P()}, {"B", "A"}, {"C", "B"}}, "C", "A", "A"},
                      MoveCase{"UnderAStoredLoopWithoutIt", {{"A", P()}, {"X", "Y"}, {"Y", "X"}}, "A", "X", "X"},
                      MoveCase{"UnderAChainEndingInAMissingFolder", {{"A", P()}, {"P", "ghost"}}, "A", "P", "P"},
                      MoveCase{"UnderAMissingFolder", {{"A", P()}}, "A", "ghost", "ghost"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(FolderListNotifierTest, RenameAndMoveOfAnUnknownFolderStoreNothing) {
  put({testFolder("A")});
  StateContainer container;
  FolderListNotifier& folders = container.notifier(foldersProvider);
  const std::int64_t before = boxEndAfterStart(container);

  folders.renameFolder("ghost", "Name");
  folders.moveFolder("ghost", "A");
  EXPECT_TRUE(testing::writtenKeysFrom(foldersBox().box(), before).empty());

  // A rename of an existing folder shows that the notifier does work here, and that the creation
  // time survives the change.
  folders.renameFolder("A", "Renamed");
  EXPECT_EQ(folders.state().front().name(), "Renamed");
  EXPECT_EQ(folders.state().front().createdAt(), testFolder("A").createdAt());
}

TEST_F(FolderListNotifierTest, DeletingAFolderLiftsItsChildrenAndLeavesItsContent) {
  Folder child = testFolder("C", "B", "team", "board");
  {
    // A colour set on purpose, so that the comparison below notices if lifting the folder resets
    // its other fields.
    Folder::Fields fields = child.fields();
    fields.colorIndex = 7;
    child = Folder(std::move(fields));
  }
  // The tree is A, B, C from the top, with "other" also below B but in a different space.
  put({testFolder("A", std::nullopt, "team", "board"), testFolder("B", "A", "team", "board"), child,
       testFolder("other", "B", "elsewhere", "board")});
  brainstormsBox().put(testBrainstorm("inB", 1, "B", "team"));
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");

  // B's children take over B's own parent, so C moves up to A and not to the root.
  container.notifier(foldersProvider).deleteFolder("B");

  EXPECT_THAT(idsOf(container.read(foldersProvider)), ElementsAre("A", "C"));
  Folder::Fields expected = child.fields();
  expected.parentFolderId = "A";
  // Comparing the JSON shows that the parent is the one written field that changed.
  EXPECT_EQ(folderToJson(*foldersBox().get("C")), folderToJson(Folder(expected)));
  // Only the folders of the current space are lifted; content keeps its folder id.
  EXPECT_EQ(storedParent("other"), "B");
  EXPECT_EQ(brainstormsBox().get("inB")->folderId(), "B");

  // A missing folder: its children go to the root.
  put({testFolder("D", "gone", "team")});
  // D was put into the box after the notifier had loaded, so without this reload the deletion
  // would not know of it.
  container.notifier(foldersProvider).reloadFolders();
  container.notifier(foldersProvider).deleteFolder("gone");
  EXPECT_EQ(storedParent("D"), std::nullopt);
}

TEST_F(FolderListNotifierTest, DeletingSeveralFoldersLeavesTheirChildrenAsTheyAre) {
  // B is both deleted and a child of the deleted A, while C is a child that remains.
  put({testFolder("A"), testFolder("B", "A"), testFolder("C", "B"), testFolder("keep")});
  StateContainer container;
  int heard = 0;
  Subscription onList = container.listen(foldersProvider, [&](const auto&) { ++heard; });

  container.notifier(foldersProvider).deleteFolders({"A", "B"});

  EXPECT_THAT(idsOf(container.read(foldersProvider)), ElementsAre("C", "keep"));
  // Unlike deleteFolder, this leaves C pointing to the deleted B instead of lifting it.
  EXPECT_EQ(storedParent("C"), "B");
  // Two deletions are announced as a single change, so listeners do not see a state with just one
  // folder gone.
  EXPECT_EQ(heard, 1);
}

TEST_F(FolderListNotifierTest, AViewerAddsRenamesMovesAndDeletesNothing) {
  put({testFolder("A", std::nullopt, "team"), testFolder("B", "A", "team")});
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  // Replaces the edit right before any change is tried; each call below then has to be refused.
  container.override(canEditProvider, [](Ref&) { return false; });
  FolderListNotifier& folders = container.notifier(foldersProvider);
  int heard = 0;
  Subscription onList = container.listen(foldersProvider, [&](const auto&) { ++heard; });
  const std::int64_t before = boxEndAfterStart(container);

  // The calls name existing folders and possible targets, so an unknown id or a loop cannot be the
  // reason for the refusal.
  folders.renameFolder("A", "Renamed");
  folders.moveFolder("B", std::nullopt);
  folders.deleteFolder("A");
  folders.deleteFolders({"A", "B"});
  EXPECT_FALSE(folders.addFolder("New"));
  EXPECT_FALSE(folders.addFolder("New board folder", "board", "A"));

  EXPECT_THAT(testing::writtenKeysFrom(foldersBox().box(), before), IsEmpty());
  // Deleted keys are read separately from written ones, so this check covers what the one above
  // cannot show.
  EXPECT_THAT(testing::deletedKeysFrom(foldersBox().box(), before), IsEmpty());
  // Listeners must hear nothing either: a refused change does not publish the same list again.
  EXPECT_EQ(heard, 0);
  EXPECT_THAT(idsOf(folders.state()), ElementsAre("A", "B"));
}

}  // namespace
}  // namespace velmora
