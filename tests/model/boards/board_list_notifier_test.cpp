/*
 * Exercises the board list notifier against real boxes: tests put records straight into a box or
 * call the notifier, then compare what the provider lists with what a repository reads back.
 * Checking both sides catches a change that reaches only the list or only the store. Containers
 * made in one test share the same boxes, which lets a viewer and an editor work on the same
 * boards. The viewer role is set per container by overriding the edit permission.
 */
#include "app/model/boards/board_list_notifier.h"

#include <gtest/gtest.h>

#include "app/model/boards/board_columns.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

// Builds records with short ids that double as names, and reads boards back past the notifier.
// Colours default to 0 and -1, the values a new or moved column gets, so tests about kept colours
// must pass their own.
class BoardListNotifierTest : public testing::ProfileTest {
 protected:
  static BoardColumn column(const std::string& id, const std::string& name, std::int64_t order,
                            std::int64_t colorIndex = 0, std::int64_t colorValue = -1) {
    return BoardColumn({.id = id, .name = name, .order = order, .colorIndex = colorIndex, .colorValue = colorValue});
  }
  static Board board(const std::string& id, std::vector<BoardColumn> columns,
                     std::optional<std::string> spaceId = std::nullopt) {
    return Board(Board::Fields{.id = id, .name = id, .description = std::nullopt, .colorIndex = 0,
                               .columns = std::move(columns), .createdAt = DateTime::now(),
                               .doneColumnId = std::nullopt, .spaceId = std::move(spaceId),
                               .isFavorite = false, .folderId = std::nullopt});
  }
  static Task card(const std::string& id, const std::string& boardId, const std::string& columnId) {
    return Task(Task::Fields{.id = id, .title = id, .description = std::nullopt, .boardId = boardId,
                             .columnId = columnId, .priority = "medium", .deadline = std::nullopt,
                             .createdAt = DateTime::now(), .tags = {}, .subtasks = {}, .order = 1});
  }
  static Label label(const std::string& id, std::optional<std::string> boardId) {
    return Label(Label::Fields{.id = id, .name = id, .colorIndex = 0, .colorValue = -1, .boardId = std::move(boardId)});
  }
  // Names are listed in the order the board holds its columns, not sorted by their order field;
  // ordersOf checks that field separately.
  static std::vector<std::string> namesOf(const Board& stored) {
    std::vector<std::string> names;
    for (const BoardColumn& c : stored.columns()) names.push_back(c.name());
    return names;
  }
  static std::vector<std::int64_t> ordersOf(const Board& stored) {
    std::vector<std::int64_t> orders;
    for (const BoardColumn& c : stored.columns()) orders.push_back(c.order());
    return orders;
  }
  // Reads through a new repository instead of the container, so it shows what was written and not
  // what the notifier holds. The result is dereferenced unchecked, so the id must exist.
  static Board stored(const std::string& id) { return *BoardRepository(StoreHandle{}, sharedUuidGenerator()).findBoard(id); }

  static void makeViewer(StateContainer& container) {
    // Affects this container only; another container in the same test can still edit.
    container.override(canEditProvider, [](Ref&) { return false; });
  }
};

// With no space selected, the list holds the boards without a space and those of "personal". Once
// "team" is selected, the board without a space disappears too.
TEST_F(BoardListNotifierTest, ListShowsOnlyTheCurrentSpaceAndFollowsASpaceChange) {
  boardsBox().put(board("a-none", {}));
  boardsBox().put(board("b-team", {}, "team"));
  boardsBox().put(board("c-personal", {}, "personal"));

  StateContainer container;
  // Reads the provider afresh on each call, so the second call sees the space change.
  const auto ids = [&] {
    std::vector<std::string> out;
    for (const Board& b : container.read(boardsProvider)) out.push_back(b.id());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"a-none", "c-personal"}));
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_EQ(ids(), std::vector<std::string>{"b-team"});
}

TEST_F(BoardListNotifierTest, EnsureBoardCreatesOneDefaultBoardOnceAndNoneForAViewer) {
  StateContainer viewer;
  viewer.notifier(currentSpaceIdProvider).selectSpace("team");
  makeViewer(viewer);
  // With no board in the space a viewer gets an empty result, and the box check below shows that
  // nothing was written.
  EXPECT_FALSE(viewer.notifier(boardsProvider).ensureBoard());
  EXPECT_TRUE(boardsBox().values().empty());

  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  const std::optional<Board> first = container.notifier(boardsProvider).ensureBoard();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Board");
  EXPECT_EQ(first->spaceId(), "team");
  EXPECT_EQ(namesOf(*first), (std::vector<std::string>{"todo", "in Progress", "done"}));
  EXPECT_EQ(ordersOf(*first), (std::vector<std::int64_t>{0, 1, 2}));
  ASSERT_EQ(container.read(boardsProvider).size(), 1u);
  EXPECT_EQ(container.read(boardsProvider)[0].id(), first->id());

  // The second call must find the first board; a second default board would show as a new id and a
  // box size of 2.
  const std::optional<Board> second = container.notifier(boardsProvider).ensureBoard();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id(), first->id());
  EXPECT_EQ(boardsBox().values().size(), 1u);
  // A viewer still gets the board that exists.
  EXPECT_EQ(viewer.notifier(boardsProvider).ensureBoard()->id(), first->id());
}

// A missing list and an empty list mean different things: nullopt gives the three default columns,
// while an empty vector gives a board with no columns.
TEST_F(BoardListNotifierTest, CreateBoardStoresColumnsOfTheGivenNamesInTheCurrentSpace) {
  struct Case {
    std::optional<std::vector<std::string>> given;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {"todo", "in Progress", "done"}},
      {std::vector<std::string>{}, {}},
      {std::vector<std::string>{"Ideas", "Ship"}, {"Ideas", "Ship"}},
  };
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The boards of earlier rounds stay in the same list, so each round needs its own name (B0,
    // B1, B2) to find its board.
    const std::string name = "B" + std::to_string(i);
    const std::optional<Board> created = container.notifier(boardsProvider).createBoard(name, cases[i].given);
    const auto& list = container.read(boardsProvider);
    const auto found = std::find_if(list.begin(), list.end(), [&](const Board& b) { return b.name() == name; });
    ASSERT_NE(found, list.end()) << name;
    ASSERT_TRUE(created) << name;  // the record as stored, for callers that answer with it
    // Comparing the JSON covers all serialized fields at once, so the returned board cannot differ
    // from the listed one in a field the test doesn't name.
    EXPECT_EQ(boardToJson(*created), boardToJson(*found));
    EXPECT_EQ(found->spaceId(), "team");
    EXPECT_EQ(namesOf(*found), cases[i].expected) << name;
    for (std::size_t at = 0; at < found->columns().size(); ++at) {
      EXPECT_EQ(found->columns()[at].order(), static_cast<std::int64_t>(at));
      EXPECT_EQ(found->columns()[at].colorIndex(), 0);
      EXPECT_EQ(found->columns()[at].colorValue(), -1);
    }
    EXPECT_EQ(namesOf(stored(found->id())), cases[i].expected);
  }
}

// Runs the operations one after another on one board, so each expectation depends on the steps
// before it. Changing or reordering a step changes the names and orders expected further down.
TEST_F(BoardListNotifierTest, ColumnOperationsWriteTheBoxAndShowInTheList) {
  // Each column has its own colour pair, so a reset or a mix-up between columns shows.
  boardsBox().put(board("b", {column("c1", "A", 0, 3, 7), column("c2", "B", 1, 4, 8), column("c3", "C", 2, 5, 9)}));
  StateContainer container;
  BoardListNotifier& boards = container.notifier(boardsProvider);

  // Index 10 clamps to the end, turning A, B, C into B, C, A. The next move puts C at the front,
  // since -1 clamps to 0, giving C, B, A.
  boards.moveColumn("b", "c1", 10);
  EXPECT_EQ(namesOf(stored("b")), (std::vector<std::string>{"B", "C", "A"}));
  boards.moveColumn("b", "c3", -1);
  const Board moved = stored("b");
  EXPECT_EQ(namesOf(moved), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(ordersOf(moved), (std::vector<std::int64_t>{0, 1, 2}));
  // Moving resets the colours of all columns, not just of the one that moved.
  for (const BoardColumn& c : moved.columns()) {
    EXPECT_EQ(c.colorIndex(), 0);
    EXPECT_EQ(c.colorValue(), -1);
  }

  // Colours again, to see that deleting keeps them.
  boards.updateBoard(moved.copyWith({.columns = std::vector<BoardColumn>{
                                         column("c1", "A", 0, 3, 7), column("c2", "B", 1, 4, 8),
                                         column("c3", "C", 2, 5, 9)}}));
  // Removing the middle column makes C's order drop from 2 to 1, while its colours 5 and 9 stay.
  boards.deleteColumn("b", "c2");
  const Board deleted = stored("b");
  EXPECT_EQ(namesOf(deleted), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(ordersOf(deleted), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(deleted.columns()[1].colorIndex(), 5);
  EXPECT_EQ(deleted.columns()[1].colorValue(), 9);

  // The new name is stored as given, with its surrounding spaces. The added column goes last with
  // order 2, as two columns precede it.
  boards.renameColumn("b", "c3", " Later ");
  boards.addColumn("b", "New");
  const Board grown = stored("b");
  EXPECT_EQ(namesOf(grown), (std::vector<std::string>{"A", " Later ", "New"}));
  EXPECT_EQ(grown.columns()[2].order(), 2);
  EXPECT_EQ(grown.columns()[2].colorValue(), -1);
  // The list must show the same columns as the box without a new container being opened.
  EXPECT_EQ(namesOf(container.read(boardsProvider).at(0)), namesOf(grown));

  // A missing board or column stores nothing and does not fail.
  boards.addColumn("missing", "X");
  boards.moveColumn("b", "missing", 0);
  EXPECT_EQ(boardsBox().values().size(), 1u);
  EXPECT_EQ(namesOf(stored("b")), namesOf(grown));
}

TEST_F(BoardListNotifierTest, SetDoneColumnChoosesAndClearsTheDoneColumn) {
  // Both c2 and c3 match the done name, so the fallback has to pick the first. Choosing c1, whose
  // name does not match, proves that the stored choice goes before the name.
  boardsBox().put(board("b", {column("c1", "Ideas", 0), column("c2", " Done ", 1), column("c3", "done", 2)}));
  StateContainer container;
  BoardListNotifier& boards = container.notifier(boardsProvider);
  EXPECT_EQ(doneColumnIdOf(stored("b")), "c2");

  boards.setDoneColumn("b", std::string("c1"));
  EXPECT_EQ(stored("b").doneColumnId(), "c1");
  EXPECT_EQ(doneColumnIdOf(container.read(boardsProvider).at(0)), "c1");

  // Clearing the choice does not leave the board without a done column: the name rule applies
  // again and gives c2.
  boards.setDoneColumn("b", std::nullopt);
  EXPECT_FALSE(stored("b").doneColumnId());
  EXPECT_EQ(doneColumnIdOf(stored("b")), "c2");

  // An unknown board must not be created by the call; the box still holds one board.
  boards.setDoneColumn("missing", std::string("c1"));
  EXPECT_EQ(boardsBox().values().size(), 1u);
}

// Cards go by their board id and labels by the board they are bound to. Of three cards only t3
// stays; of three labels, the one of the other board and the one without a board stay.
TEST_F(BoardListNotifierTest, DeleteBoardTakesItsCardsAndBoundLabelsOnly) {
  boardsBox().put(board("gone", {column("c1", "A", 0), column("c2", "B", 1)}));
  boardsBox().put(board("kept", {column("k1", "A", 0)}));
  tasksBox().put(card("t1", "gone", "c1"));
  tasksBox().put(card("t2", "gone", "c2"));
  tasksBox().put(card("t3", "kept", "k1"));
  labelsBox().put(label("l-gone", "gone"));
  labelsBox().put(label("l-kept", "kept"));
  labelsBox().put(label("l-free", std::nullopt));

  StateContainer container;
  // Reading both providers before the delete makes them load their lists. The later reads then
  // check that loaded lists are brought up to date, not merely that a first load finds fewer
  // records.
  ASSERT_EQ(container.read(labelsProvider).size(), 3u);
  ASSERT_EQ(container.read(tasksProvider).size(), 3u);
  container.notifier(boardsProvider).deleteBoard("gone");

  ASSERT_EQ(container.read(boardsProvider).size(), 1u);
  EXPECT_EQ(container.read(boardsProvider)[0].id(), "kept");
  // The box is checked apart from the provider, so cards hidden from the list but still stored
  // would fail the test.
  const std::vector<Task> tasks = tasksBox().values();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].id(), "t3");
  ASSERT_EQ(container.read(tasksProvider).size(), 1u);
  EXPECT_EQ(container.read(tasksProvider)[0].id(), "t3");
  std::vector<std::string> labelIds;
  for (const Label& l : container.read(labelsProvider)) labelIds.push_back(l.id());
  // The labels come back in id order, not in the order they were put: l-free was put last.
  EXPECT_EQ(labelIds, (std::vector<std::string>{"l-free", "l-kept"}));
}

TEST_F(BoardListNotifierTest, AViewerChangesNothing) {
  boardsBox().put(board("b", {column("c1", "A", 0), column("c2", "B", 1)}));
  tasksBox().put(card("t1", "b", "c1"));
  // Taken before any call, as the state that all the calls below must leave in place.
  const Board before = stored("b");

  StateContainer viewer;
  makeViewer(viewer);
  BoardListNotifier& boards = viewer.notifier(boardsProvider);
  // Creating reports the refusal with an empty result; the calls after it simply have to leave the
  // data alone.
  EXPECT_FALSE(boards.createBoard("New"));
  boards.updateBoard(before.copyWith({.name = std::string("Renamed")}));
  boards.addColumn("b", "C");
  boards.renameColumn("b", "c1", "Z");
  boards.moveColumn("b", "c1", 1);
  boards.deleteColumn("b", "c2");
  boards.setDoneColumn("b", std::string("c1"));
  boards.deleteBoard("b");

  ASSERT_EQ(boardsBox().values().size(), 1u);
  // The JSON comparison covers renamed, added, moved and deleted columns as well as the done
  // column in one check.
  EXPECT_EQ(boardToJson(stored("b")), boardToJson(before));
  EXPECT_EQ(tasksBox().values().size(), 1u);
  EXPECT_EQ(viewer.read(boardsProvider).size(), 1u);
}

TEST_F(BoardListNotifierTest, LegacyColumnNamesAreRenamedWhenTheirSpaceBecomesCurrent) {
  // Only the exact name "in_progress" is renamed; "In_progress" with a capital stays. The colours
  // 2 and 5 are there to show that the rename keeps the rest of the column.
  boardsBox().put(board("here", {column("c1", "in_progress", 0, 2, 5), column("c2", "In_progress", 1)}));
  boardsBox().put(board("there", {column("t1", "in_progress", 0)}, "team"));

  StateContainer container;
  // Reading the provider is what brings the rename about, so it must come before the box is
  // checked.
  const Board here = container.read(boardsProvider).at(0);
  EXPECT_EQ(namesOf(here), (std::vector<std::string>{"in Progress", "In_progress"}));
  const Board storedHere = stored("here");
  EXPECT_EQ(namesOf(storedHere), namesOf(here));
  EXPECT_EQ(storedHere.columns()[0].id(), "c1");
  EXPECT_EQ(storedHere.columns()[0].colorIndex(), 2);
  EXPECT_EQ(storedHere.columns()[0].colorValue(), 5);
  // The team board is not rewritten yet, because its space has not been current.
  EXPECT_EQ(namesOf(stored("there")), std::vector<std::string>{"in_progress"});

  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_EQ(namesOf(container.read(boardsProvider).at(0)), std::vector<std::string>{"in Progress"});
  EXPECT_EQ(namesOf(stored("there")), std::vector<std::string>{"in Progress"});
}

}  // namespace
}  // namespace velmora
