/*
 * Checks the column rules of a board as plain functions over in-memory records: which column
 * counts as done, what a card move means for completion, and how a column list looks after a move
 * or a removal. The two helpers build the input, each test passes it to one function and compares
 * the returned value. No store or container takes part, so a failure here points at the rule
 * itself.
 */
#include "app/model/boards/board_columns.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The fixed colours 3 and 0xFF112233 differ from the reset values 0 and -1, so a test can tell a
// kept colour from a reset one.
BoardColumn column(const std::string& id, const std::string& name, std::int64_t order) {
  return BoardColumn(BoardColumn::Fields{id, name, order, 3, 0xFF112233});
}

Board boardWith(std::vector<BoardColumn> columns, std::optional<std::string> doneColumnId) {
  return Board(Board::Fields{.id = "b", .name = "B", .description = std::nullopt, .colorIndex = 0,
                             .columns = std::move(columns), .createdAt = DateTime{},
                             .doneColumnId = std::move(doneColumnId), .spaceId = std::nullopt,
                             .isFavorite = false, .folderId = std::nullopt});
}

// A stored choice wins only while it names an existing column; otherwise the first column whose
// trimmed, lower-cased name is "done" is taken. In the first case both c2 and c3 match, and c2
// wins because it comes first.
TEST(DoneColumnIdOf, ChosenColumnElseTheFirstNamedDone) {
  struct Case {
    const char* what;
    std::vector<BoardColumn> columns;
    std::optional<std::string> doneColumnId;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"name rule, trimmed and lower-cased",
       {column("c1", "Ideas", 0), column("c2", " Done ", 1), column("c3", "done", 2)}, std::nullopt, "c2"},
      {"chosen column", {column("c1", "Ideas", 0), column("c2", "done", 1)}, "c1", "c1"},
      {"dangling choice falls back to the name", {column("c1", "Ideas", 0), column("c2", "DONE", 1)}, "gone", "c2"},
      {"dangling choice without a done name", {column("c1", "Ideas", 0), column("c2", "Doing", 1)}, "gone",
       std::nullopt},
      {"no columns", {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(doneColumnIdOf(boardWith(c.columns, c.doneColumnId)), c.expected) << c.what;
}

TEST(CompletionChangeOfMove, EnteringDoneStampsLeavingItClears) {
  const Board board = boardWith({column("todo", "todo", 0), column("doing", "doing", 1), column("done", "done", 2)},
                                std::nullopt);
  const Board withoutDone = boardWith({column("a", "Ideas", 0), column("b", "Doing", 1)}, std::nullopt);
  struct Case {
    // Held by reference, so both boards must be declared before the table and outlive it.
    const Board& board;
    const char* from;
    const char* to;
    CompletionChange expected;
  };
  // The board stores no done column, so "done" is found by its name. A move from done to done
  // changes nothing, and a board without a done column never stamps or clears.
  const Case cases[] = {
      {board, "todo", "done", CompletionChange::stamp},   {board, "done", "doing", CompletionChange::clear},
      {board, "todo", "doing", CompletionChange::none},   {board, "done", "done", CompletionChange::none},
      {withoutDone, "a", "b", CompletionChange::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(completionChangeOfMove(c.board, c.from, c.to), c.expected) << c.from << " -> " << c.to;
  }
}

TEST(MovedColumns, ClampsTheIndexRenumbersAndResetsColours) {
  const std::vector<BoardColumn> columns{column("a", "A", 0), column("b", "B", 1), column("c", "C", 2)};
  struct Case {
    const char* id;
    std::int64_t index;
    std::vector<std::string> expected;
  };
  // The index counts slots after the moved column is taken out: moving a to 1 leaves b, c and
  // inserts between them, giving b, a, c. Index 10 clamps to the end and -1 to the front.
  const Case cases[] = {
      {"a", 10, {"b", "c", "a"}}, {"c", -1, {"c", "a", "b"}}, {"a", 1, {"b", "a", "c"}}, {"b", 1, {"a", "b", "c"}}};
  for (const Case& c : cases) {
    const auto moved = movedColumns(columns, c.id, c.index);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ((*moved)[i].id(), c.expected[i]) << c.id << " to " << c.index;
      EXPECT_EQ((*moved)[i].order(), static_cast<std::int64_t>(i));
      // Colours are reset for every column, even when b moves to its own slot and the order stays
      // the same.
      EXPECT_EQ((*moved)[i].colorIndex(), 0);
      EXPECT_EQ((*moved)[i].colorValue(), -1);
    }
  }
  // An unknown id yields an empty optional rather than an unchanged list.
  EXPECT_FALSE(movedColumns(columns, "missing", 0));
}

TEST(ColumnsWithout, RenumbersAndKeepsColours) {
  const auto kept = columnsWithout({column("a", "A", 0), column("b", "B", 1), column("c", "C", 2)}, "b");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].id(), "a");
  EXPECT_EQ(kept[1].id(), "c");
  // Column c had order 2 and closes the gap left by b.
  EXPECT_EQ(kept[1].order(), 1);
  EXPECT_EQ(kept[1].colorIndex(), 3);
  EXPECT_EQ(kept[1].colorValue(), 0xFF112233);
}

}  // namespace
}  // namespace velmora
