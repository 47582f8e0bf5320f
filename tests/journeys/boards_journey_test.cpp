// On the tasks page: a board from each template, two cards typed in a row, one dragged into the
// done list, and two checklist items typed in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/data/records/board.h"
#include "app/data/records/checklist.h"
#include "app/data/records/checklist_item.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

struct TemplateCase {
  std::string name;
  std::vector<std::string> columns;
};

// Each template the new-board dialog offers, by its chip's name.
const std::vector<TemplateCase> kTemplates{
    {"kanban", {"todo", "in Progress", "done"}},
    {"simple", {"todo", "done"}},
    {"sprint", {"backlog", "todo", "in Progress", "review", "done"}},
    {"content", {"idea", "draft", "review", "published"}},
    {"bugs", {"reported", "confirmed", "fixing", "released"}},
    {"empty", {}},
};

class BoardsJourney : public Journey {
 protected:
  // The top bar's "New" menu leads to the new-board dialog: a name, a template chip, "create board".
  void makeBoard(const TemplateCase& board) {
    click("New");
    click("New board");
    // The dialog opens with the name field focused.
    awaitControl("Board name", [](const Control& field) { return field.focused; });
    type(board.name + " board");
    const Control dialog = control("newBoardDialog");
    const QPoint chip = control(board.name, dialog).centre();
    click(chip.x(), chip.y());
    settle();
    click("create board");
    settle();
  }

  // The sidebar's boards list opens the kanban board. The list's order is not the order of
  // making: its search field narrows it to the one board.
  void openKanbanBoard() {
    click("Boards");
    click("Search files");
    type("kanban");
    // Until the list has narrowed, the row stands where the whole list put it.
    awaitControl("kanban board", [&](const Control&) { return controls("simple board").empty(); });
    click("kanban board");
    settle();
  }

  // A card's face differs from the column's own colour beside it.
  static bool cardDrawn(const QImage& image, const Control& card) {
    return pixelsOtherThan(image, card.shown, image.pixelColor(card.shown.left() - 6, card.shown.center().y()), 30) > 100;
  }

  // The middle of the "+" glyph in the area: the pixels that stand out from the header's background.
  static std::optional<QPoint> glyphCentre(const QImage& image, const QRect& area, const Control& header) {
    const QColor background = image.pixelColor(header.rect.topLeft() + QPoint(8, 6));
    const QColor glyph = image.pixelColor(area.center());
    if (pixelsOtherThan(image, area, background, 30) < 8) return std::nullopt;
    return centreOf(image, area, glyph, 40);
  }
};

TEST_F(BoardsJourney, TemplatesCardsDoneListAndChecklistAreStored) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  for (const TemplateCase& board : kTemplates) makeBoard(board);

  openKanbanBoard();
  grab("boards_kanban");

  // "+" of the first column stays where it is while the pointer moves onto the header.
  const Control todo = control("todo");
  const Control header = control("columnHeader", todo);
  const Control page = control("/tasks");
  moveTo(page.centre().x(), page.rect.bottom() - 200);
  const Control add = control("New task", todo);
  const std::optional<QPoint> before = glyphCentre(settle(), add.rect, header);
  ASSERT_TRUE(before.has_value());
  glideTo(header.rect.left() + 60, header.rect.bottom() + 30);
  glideTo(header.rect.left() + 60, header.rect.center().y());
  glideTo(add.centre().x(), header.rect.center().y());
  wait(300);
  const QImage hovered = settle();
  grab("boards_header_hovered");
  EXPECT_EQ(control("New task", todo).rect, add.rect) << "the add button moved when the header was hovered";
  const std::optional<QPoint> after = glyphCentre(hovered, add.rect, header);
  ASSERT_TRUE(after.has_value());
  EXPECT_LE((*after - *before).manhattanLength(), 1) << "the add button's glyph moved when the header was hovered";

  // Two titles with Enter between them make two cards; the field stays open for the second.
  click(add.centre().x(), add.centre().y());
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

  // The first card dragged into "done"; the second moves up in "todo" and opens its detail.
  const Control firstCard = control("First card", todo);
  const Control doneList = control("columnList", control("done"));
  drag(firstCard.centre(), {doneList.centre().x(), doneList.rect.top() + 30});
  settle();
  grab("boards_card_done");
  const Control secondCard = control("Second card", todo);
  EXPECT_EQ(secondCard.rect.topLeft(), firstCard.rect.topLeft()) << "the second card takes the first place";
  click(secondCard.centre().x(), secondCard.centre().y());
  wait(800);
  settle();
  grab("boards_detail");
  click("add");
  settle();
  grab("boards_add_menu");
  click("Checklist");
  settle();
  // The new checklist lies below the description: the wheel over the detail's left column brings
  // its field into view.
  const QPoint wheelAt(control("properties").centre().x(), control("taskDetailDialog").centre().y());
  for (int i = 0; i < 12; ++i) {
    const std::vector<Control> field = controls("Add an item");
    if (field.size() == 1 && field[0].shown == field[0].rect) break;
    click(wheelAt.x(), wheelAt.y(), 5);
    settle();
  }
  grab("boards_checklist_added");
  // Two items with Enter between them: the field empties and keeps the keyboard.
  click("Add an item");
  type("Milk");
  key("Return");
  wait(300);
  type("Bread");
  key("Return");
  settle();
  grab("boards_checklist");
  key("Escape");
  settle();
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
  std::map<std::string, Board> boards;
  for (const Board& stored : boardsBox().values()) boards.emplace(stored.name(), stored);
  ASSERT_EQ(boards.size(), kTemplates.size());
  for (const TemplateCase& expected : kTemplates) {
    SCOPED_TRACE(expected.name);
    ASSERT_EQ(boards.count(expected.name + " board"), 1u);
    const Board& stored = boards.at(expected.name + " board");
    std::vector<std::string> names;
    for (const BoardColumn& column : stored.columns()) names.push_back(column.name());
    EXPECT_EQ(names, expected.columns);
    // The done list is the column named "done" unless the user chose another: none was chosen.
    EXPECT_FALSE(stored.doneColumnId().has_value()) << "a done list was chosen by a stray click";
  }
  const Board& kanban = boards.at("kanban board");
  std::map<std::string, Task> tasks;
  for (const Task& task : tasksBox().values()) tasks.emplace(task.title(), task);
  ASSERT_EQ(tasks.size(), 2u) << "two titles typed with Enter between them make two cards";
  ASSERT_EQ(tasks.count("First card"), 1u);
  ASSERT_EQ(tasks.count("Second card"), 1u);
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
  EXPECT_EQ(items, (std::vector<std::string>{"Milk", "Bread"})) << "two items typed with Enter between them";
  closeStoredProfile();

  // Started again, the board shows one card in "todo" and one in "done", and none in between.
  ASSERT_NO_FATAL_FAILURE(startProgram());
  openKanbanBoard();
  // A slow build draws the cards after the board first holds still.
  const Control open = control("Second card", 20000);
  const Control completed = control("First card", 20000);
  const QImage again = settle();
  grab("boards_after_restart");
  EXPECT_TRUE(control("todo").shown.contains(open.shown)) << "the open card is in todo after a restart";
  EXPECT_TRUE(control("done").shown.contains(completed.shown)) << "the completed card is in done after a restart";
  EXPECT_TRUE(cardDrawn(again, open));
  EXPECT_TRUE(cardDrawn(again, completed));
}

}  // namespace
}  // namespace velmora::testing
