// On the tasks page: a board from each template, two cards typed in a row, one dragged into the
// done list, and two checklist items typed in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

struct TemplateCase {
  std::string name;
  std::vector<std::string> columns;
  bool endsWithDoneList;
};

const std::vector<TemplateCase> kTemplates{
    {"kanban", {"todo", "in Progress", "done"}, true},
    {"simple", {"todo", "done"}, true},
    {"sprint", {"backlog", "todo", "in Progress", "review", "done"}, true},
    {"content", {"idea", "draft", "review", "published"}, false},
    {"bugs", {"reported", "confirmed", "fixing", "released"}, false},
    {"empty", {}, false},
};

class BoardsJourney : public Journey {
 protected:
  // The new-board dialog, reached through the top bar's "New" menu; its chips in the order of
  // the templates.
  void makeBoard(const TemplateCase& board, int index) {
    click(newButton.x(), newButton.y());
    settle();
    key("Down");
    key("Down");
    key("Return");
    settle();
    type(board.name + " board");
    click(chips[index].x(), chips[index].y());
    settle();
    key("Return");
    settle();
  }

  // The column header of column i of the board shown; columns are 300 px apart from x = 80.
  static int columnLeft(int i) { return 80 + 30 + i * 300; }
};

TEST_F(BoardsJourney, TemplatesCardsDoneListAndChecklistAreStored) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  for (std::size_t i = 0; i < kTemplates.size(); ++i) makeBoard(kTemplates[i], static_cast<int>(i));

  // Open the kanban board from the sidebar's boards list.
  openBoard("kanban board");
  // "+" of an empty column stays where it is while the pointer moves onto the header.
  const QRect plusArea = addButtonArea(0);
  const QImage before = grab("boards_header_before_hover");
  glideTo(columnLeft(0) + 60, headerY);
  wait(300);
  const QImage hovered = settle();
  grab("boards_header_hovered");
  EXPECT_EQ(before.copy(plusArea), hovered.copy(plusArea)) << "the add button moved when the header was hovered";

  // Two titles with Enter between them make two cards; the field stays open for the second.
  click(plusArea.center().x(), plusArea.center().y());
  settle();
  type("First card");
  key("Return");
  wait(300);
  type("Second card");
  key("Return");
  wait(300);
  key("Escape");
  settle();
  grab("boards_two_cards");

  // Drag the first card into "done".
  drag(firstCard, {columnLeft(2) + 140, firstCard.y()});
  settle();
  grab("boards_card_done");

  // The second card's checklist: two items with Enter between them.
  openSecondCardChecklist();
  type("Milk");
  key("Return");
  wait(300);
  type("Bread");
  key("Return");
  wait(300);
  grab("boards_checklist");
  key("Escape");
  settle();
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
  std::map<std::string, Board> boards;
  for (const Board& board : boardsBox().values()) boards.emplace(board.name(), board);
  ASSERT_EQ(boards.size(), kTemplates.size());
  for (const TemplateCase& expected : kTemplates) {
    SCOPED_TRACE(expected.name);
    ASSERT_EQ(boards.count(expected.name + " board"), 1u);
    const Board& board = boards.at(expected.name + " board");
    std::vector<std::string> names;
    for (const BoardColumn& column : board.columns()) names.push_back(column.name());
    EXPECT_EQ(names, expected.columns);
    // The done list is the column named "done" unless the user chose another: none was chosen.
    EXPECT_FALSE(board.doneColumnId().has_value()) << "a done list was chosen by a stray click: " << *board.doneColumnId();
  }
  const Board& kanban = boards.at("kanban board");
  std::map<std::string, Task> tasks;
  for (const Task& task : tasksBox().values()) tasks.emplace(task.title(), task);
  ASSERT_EQ(tasks.size(), 2u) << "two titles typed with Enter between them make two cards";
  const Task& first = tasks.at("First card");
  const Task& second = tasks.at("Second card");
  EXPECT_EQ(first.boardId(), kanban.id());
  EXPECT_EQ(first.columnId(), kanban.columns()[2].id());
  EXPECT_TRUE(first.completedAt().has_value()) << "a card dragged into the done list is completed";
  EXPECT_EQ(second.columnId(), kanban.columns()[0].id());
  EXPECT_FALSE(second.completedAt().has_value());
  ASSERT_EQ(second.checklists().size(), 1u);
  std::vector<std::string> items;
  for (const ChecklistItem& item : second.checklists()[0].items()) items.push_back(item.title());
  EXPECT_EQ(items, (std::vector<std::string>{"Milk", "Bread"}));
}

}  // namespace
}  // namespace velmora::testing
