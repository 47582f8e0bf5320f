/*
 * Checks how labels without a board are given one from the cards that carry them. The function
 * gets labels and tasks and returns only the labels that need a change.
 */
#include "app/model/boards/label_boards.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

Label label(const std::string& id, std::optional<std::string> boardId) {
  return Label(Label::Fields{id, "Name " + id, 2, 0xFF3B82F6, std::move(boardId)});
}

Task carrying(const std::string& id, const std::string& boardId, std::vector<std::string> tags) {
  return Task(Task::Fields{.id = id, .title = id, .description = std::nullopt, .boardId = boardId,
                           .columnId = "c", .priority = "medium", .deadline = std::nullopt,
                           .createdAt = DateTime{}, .tags = std::move(tags), .subtasks = {}, .order = 1});
}

// "shared" is on t2 and t3 and takes b2, as t2 comes first in the list. "bound" keeps its board
// although t2 carries it, and "unused" has no card to take one from, so neither is returned.
TEST(LabelsWithCardBoards, BoardlessLabelsTakeTheFirstCarriersBoard) {
  const std::vector<Label> labels{label("shared", std::nullopt), label("bound", "b9"),
                                  label("unused", std::nullopt), label("late", std::nullopt)};
  const std::vector<Task> tasks{carrying("t1", "b1", {"x"}), carrying("t2", "b2", {"shared", "bound"}),
                                carrying("t3", "b3", {"shared", "late"})};

  const auto assigned = labelsWithCardBoards(labels, tasks);
  ASSERT_EQ(assigned.size(), 2u);
  EXPECT_EQ(assigned[0].id(), "shared");
  EXPECT_EQ(assigned[0].boardId(), "b2");
  EXPECT_EQ(assigned[0].name(), "Name shared");
  EXPECT_EQ(assigned[0].colorIndex(), 2);
  EXPECT_EQ(assigned[0].colorValue(), 0xFF3B82F6);
  EXPECT_EQ(assigned[1].id(), "late");
  EXPECT_EQ(assigned[1].boardId(), "b3");

  // With every label bound already, there is nothing to change.
  EXPECT_TRUE(labelsWithCardBoards({label("bound", "b9")}, tasks).empty());
}

}  // namespace
}  // namespace velmora
