// What the boards sidebar does to boards and board folders, over a real profile: filing a board
// into a folder, deleting a folder, duplicating, renaming, and the delete question's texts.
#include "app/boards/sidebar/board_sidebar_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BoardSidebarActionsTest : public testing::ProfileTest {
 protected:
  // The container goes first, so its notifiers are gone before the base class takes the profile
  // down.
  void TearDown() override {
    container.reset();
    ProfileTest::TearDown();
  }

  // The result of addFolder is dereferenced at once, so this helper is only for names the notifier
  // accepts.
  std::string folder(const std::string& name) {
    return container->notifier(foldersProvider).addFolder(name, std::string(kBoardArea))->id();
  }
  // updateBoard also stores a board whose id is new, so this both creates a board and resets an
  // existing one. Without a folderId the board lies at the top level.
  void board(std::string id, std::string name, std::optional<std::string> folderId = std::nullopt) {
    container->notifier(boardsProvider)
        .updateBoard(testing::boardWithColumns(std::move(id), {"todo", "done"}).copyWith({.name = name, .folderId = folderId}));
  }
  // Returns a copy, so a board taken before an action keeps its old values for a comparison
  // afterwards. The id has to be a stored one.
  Board stored(const std::string& id) const {
    const std::vector<Board>& boards = container->read(boardsProvider);
    const auto found = std::ranges::find_if(boards, [&id](const Board& each) { return each.id() == id; });
    EXPECT_NE(found, boards.end()) << id;
    return *found;
  }
  // Taken before an action, this offset lets writtenKeysFrom list the keys written after it. An
  // empty list proves that nothing was written, which comparing values cannot show, because
  // writing an unchanged board again leaves the same values.
  std::int64_t boardsWritten() const { return boardsBox().box().file().writeOffset(); }

  std::unique_ptr<StateContainer> container = std::make_unique<StateContainer>();
};

TEST_F(BoardSidebarActionsTest, ABoardMovesIntoAnotherFolderAndExpandsItButNotIntoItsOwn) {
  const std::string home = folder("Home");
  const std::string other = folder("Other");
  board("b1", "Plan", home);
  // Toggled from its fresh state, so the isCollapsed check at the end depends on the move
  // expanding the folder.
  container->notifier(collapsedFoldersProvider).toggleFolderCollapsed(other);

  const std::int64_t before = boardsWritten();
  EXPECT_FALSE(moveBoardToFolder(*container, "b1", home));
  EXPECT_THAT(testing::writtenKeysFrom(boardsBox().box(), before), IsEmpty()) << "its own folder: nothing written";
  // An unknown board is refused with the same false as a move into the board's own folder.
  EXPECT_FALSE(moveBoardToFolder(*container, "no-such-board", other));

  EXPECT_TRUE(moveBoardToFolder(*container, "b1", other));
  EXPECT_EQ(stored("b1").folderId(), other);
  EXPECT_EQ(stored("b1").name(), "Plan");
  EXPECT_FALSE(container->notifier(collapsedFoldersProvider).isCollapsed(other)) << "the folder shows the board";
}

TEST_F(BoardSidebarActionsTest, DeletingAFolderLeavesItsBoardsAtTheTopLevelAndDeletesNoBoard) {
  const std::string doomed = folder("Doomed");
  const std::string kept = folder("Kept");
  board("b1", "One", doomed);
  board("b2", "Two", doomed);
  board("b3", "Three", doomed);
  board("b4", "Elsewhere", kept);
  // Kept from before the delete: the JSON comparison below clears only folderId on this copy, so
  // any other field lost on the way makes the two differ.
  const Board twoBefore = stored("b2");

  // With three boards in the folder, an action that stopped early or skipped one is caught by the
  // loop below. b4 catches one that clears the folder of every board.
  deleteBoardFolder(*container, doomed);

  for (const char* id : {"b1", "b2", "b3"}) EXPECT_EQ(stored(id).folderId(), std::nullopt) << id;
  EXPECT_EQ(stored("b4").folderId(), kept);
  EXPECT_EQ(boardToJson(stored("b2")), boardToJson(twoBefore.copyWith({.folderId = std::nullopt})))
      << "every other field kept";
  std::vector<std::string> folders;
  for (const Folder& each : container->read(foldersProvider)) folders.push_back(each.name());
  EXPECT_THAT(folders, ElementsAre("Kept"));
}

TEST_F(BoardSidebarActionsTest, ADuplicateIsATopLevelBoardWithTheColumnNamesInStoredOrderAndNoCards) {
  const std::string home = folder("Home");
  // Stored out of their order: the copy keeps the stored order, not the sorted one.
  Board original = testing::boardWithColumns("b1", {"Doing", "Todo"}).copyWith({.name = "Plan", .folderId = home});
  std::vector<BoardColumn> columns = original.columns();
  columns[0] = columns[0].copyWith({.order = 1});
  columns[1] = columns[1].copyWith({.order = 0});
  original = original.copyWith({.columns = columns});
  container->notifier(boardsProvider).updateBoard(original);
  // Gives the original one card, so the counts at the end tell the two boards apart: 0 for the
  // copy, 1 for "b1".
  container->notifier(tasksProvider).createTask("b1", "Todo", "A card");

  duplicateBoard(*container, stored("b1"));

  // Read after duplicating, so the list includes the copy, which is then found by its name: "Plan"
  // becomes "Plan copy".
  const std::vector<Board>& boards = container->read(boardsProvider);
  const auto copy = std::ranges::find_if(boards, [](const Board& each) { return each.name() == "Plan copy"; });
  ASSERT_NE(copy, boards.end());
  EXPECT_EQ(copy->folderId(), std::nullopt);
  std::vector<std::string> names;
  for (const BoardColumn& column : copy->columns()) names.push_back(column.name());
  EXPECT_THAT(names, ElementsAre("Doing", "Todo"));
  EXPECT_EQ(cardCountOfBoard(*container, copy->id()), 0U);
  EXPECT_EQ(cardCountOfBoard(*container, "b1"), 1U);
}

TEST_F(BoardSidebarActionsTest, ARenameStoresOnlyAChangedTrimmedName) {
  // One expectation, stores, covers both the return value and whether a key was written to the
  // box.
  struct Case {
    const char* typed;
    bool stores;
    const char* name;
  };
  // "  Plan  " trims to the current name and "   " trims to nothing, so neither is stored. "
  // Roadmap " is stored as "Roadmap", without its spaces.
  const Case cases[] = {
      {"Plan", false, "Plan"},
      {"  Plan  ", false, "Plan"},
      {"   ", false, "Plan"},
      {"  Roadmap ", true, "Roadmap"},
  };
  for (const Case& each : cases) {
    // Puts the name back to "Plan" for each case. This has to come before the offset is taken, or
    // its own write would count as the rename's.
    board("b1", "Plan");
    const std::int64_t before = boardsWritten();
    EXPECT_EQ(renameBoard(*container, stored("b1"), QString::fromUtf8(each.typed)), each.stores) << each.typed;
    EXPECT_EQ(testing::writtenKeysFrom(boardsBox().box(), before).empty(), !each.stores) << each.typed;
    EXPECT_EQ(stored("b1").name(), each.name);
  }
}

TEST_F(BoardSidebarActionsTest, TheDeleteQuestionNamesTheBoardAndCountsItsCardsDoneOnesIncluded) {
  board("b1", "Plan");
  EXPECT_EQ(deleteBoardTitle(stored("b1")), "Delete \"Plan\"?");
  EXPECT_EQ(deleteBoardText(cardCountOfBoard(*container, "b1")), "This board is empty.");
  // A card in the "done" column counts like an open one: the text goes from empty to "1 card",
  // then to "2 cards" with the open card below.
  container->notifier(tasksProvider).createTask("b1", "done", "Finished");
  EXPECT_EQ(deleteBoardText(cardCountOfBoard(*container, "b1")), "Its 1 card go with it.");
  container->notifier(tasksProvider).createTask("b1", "todo", "Open");
  EXPECT_EQ(deleteBoardText(cardCountOfBoard(*container, "b1")), "Its 2 cards go with it.");
}

}  // namespace
}  // namespace velmora
