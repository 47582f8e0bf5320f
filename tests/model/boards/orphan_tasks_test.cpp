/*
 * Runs orphanTaskIds over small sets of boards and cards, and checks the text that
 * emptyBoardsWarning builds from a count. The helpers fill in fixed values for what a case doesn't
 * vary, so a row needs just card and board ids.
 */
#include "app/model/boards/orphan_tasks.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

Board board(const std::string& id) {
  return Board(Board::Fields{.id = id, .name = "B", .description = std::nullopt, .colorIndex = 0,
                             .columns = {}, .createdAt = DateTime{}, .doneColumnId = std::nullopt,
                             .spaceId = std::nullopt, .isFavorite = false, .folderId = std::nullopt});
}

Task task(const std::string& id, const std::string& boardId) {
  return Task(Task::Fields{.id = id, .title = id, .description = std::nullopt, .boardId = boardId,
                           .columnId = "c", .priority = "medium", .deadline = std::nullopt,
                           .createdAt = DateTime{}, .tags = {}, .subtasks = {}, .order = 1});
}

// An empty list and no list mean different things: the first says no card is an orphan, the second
// that no board is stored while cards exist, so none can be judged. With b1 and b2 stored, t2 and
// t4 point at "gone" and come back in card order.
TEST(OrphanTaskIds, CardsOfMissingBoardsUnlessNoBoardIsStored) {
  using Ids = std::optional<std::vector<std::string>>;
  struct Case {
    const char* what;
    std::vector<Board> boards;
    std::vector<Task> tasks;
    Ids expected;
  };
  const Case cases[] = {
      {"a deleted board's cards", {board("b1"), board("b2")},
       {task("t1", "b1"), task("t2", "gone"), task("t3", "b2"), task("t4", "gone")}, Ids{{"t2", "t4"}}},
      {"no orphans", {board("b1")}, {task("t1", "b1")}, Ids{std::vector<std::string>{}}},
      {"nothing stored", {}, {}, Ids{std::vector<std::string>{}}},
      {"an empty boards box keeps every card", {}, {task("t1", "b1"), task("t2", "b2")}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(orphanTaskIds(c.boards, c.tasks), c.expected) << c.what;
  EXPECT_EQ(emptyBoardsWarning(2), "2 Aufgaben behalten: keine Boards gespeichert");
}

}  // namespace
}  // namespace velmora
