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

// In the order of the new-board dialog's chips.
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
  void makeBoard(const TemplateCase& board, std::size_t index) {
    click(newButton.x(), newButton.y());
    settle();
    key("Down");
    key("Down");
    key("Return");
    settle();
    type(board.name + " board");
    click(chips[index].x(), chips[index].y());
    settle();
    click(createButton.x(), createButton.y());
    settle();
  }

  // Columns are 284 px wide, 300 px apart from x = 80 below the top bar; the header is 42 px high.
  static int columnLeft(int i) { return 80 + i * 300; }
  static constexpr int headerY = 98;

  // The sidebar's boards list opens the kanban board. The list's order is not the order of
  // making: its search field narrows it to the one board.
  void openKanbanBoard() {
    click(boardsRail.x(), boardsRail.y());
    settle();
    click(150, 171);
    type("kanban");
    settle();
    click(100, 213);
    settle();
  }

  // A card's face in the first place of column i differs from the column's own colour beside it.
  static bool cardShown(const QImage& image, int i) {
    const QRect face(columnLeft(i) + 24, 140, 200, 50);
    return pixelsOtherThan(image, face, image.pixelColor(columnLeft(i) + 6, 135), 30) > 100;
  }
  static QPoint addButton(int i) { return {columnLeft(i) + 232, headerY}; }

  // The middle of the "+" glyph of column i: the header's pixels that stand out from its background.
  static std::optional<QPoint> addGlyphCentre(const QImage& image, int i) {
    const QRect area(addButton(i) - QPoint(14, 12), QSize(28, 24));
    const QColor background = image.pixelColor(columnLeft(i) + 8, headerY - 14);
    const QColor glyph = image.pixelColor(addButton(i));
    if (pixelsOtherThan(image, area, background, 30) < 8) return std::nullopt;
    return centreOf(image, area, glyph, 40);
  }

  const QPoint newButton{953, 26};
  const QPoint chips[6]{{487, 344}, {562, 344}, {637, 344}, {715, 344}, {787, 344}, {484, 379}};
  const QPoint createButton{762, 461};
  const QPoint boardsRail{39, 135};
  const QPoint firstCard{220, 160};
  const QPoint addChip{354, 316};
  const QPoint itemField{475, 370};
};

TEST_F(BoardsJourney, TemplatesCardsDoneListAndChecklistAreStored) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());
  for (std::size_t i = 0; i < kTemplates.size(); ++i) makeBoard(kTemplates[i], i);

  openKanbanBoard();
  grab("boards_kanban");

  // "+" of the first column stays where it is while the pointer moves onto the header.
  moveTo(640, 500);
  const std::optional<QPoint> before = addGlyphCentre(settle(), 0);
  ASSERT_TRUE(before.has_value());
  glideTo(columnLeft(0) + 60, headerY + 30);
  glideTo(columnLeft(0) + 60, headerY);
  glideTo(addButton(0).x(), headerY);
  wait(300);
  const QImage hovered = settle();
  grab("boards_header_hovered");
  const std::optional<QPoint> after = addGlyphCentre(hovered, 0);
  ASSERT_TRUE(after.has_value());
  EXPECT_LE((*after - *before).manhattanLength(), 1) << "the add button moved when the header was hovered";

  // Two titles with Enter between them make two cards; the field stays open for the second.
  click(addButton(0).x(), addButton(0).y());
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
  drag(firstCard, {columnLeft(2) + 140, 150});
  settle();
  grab("boards_card_done");
  click(firstCard.x() + 40, firstCard.y() + 20);
  wait(800);
  settle();
  grab("boards_detail");
  click(addChip.x(), addChip.y());
  settle();
  grab("boards_add_menu");
  key("Down");
  key("Return");
  settle();
  // The new checklist lies below the description: the wheel brings it into view.
  for (int i = 0; i < 6; ++i) click(475, 450, 5);
  settle();
  grab("boards_checklist_added");
  // Two items with Enter between them: the field empties and keeps the keyboard.
  click(itemField.x(), itemField.y());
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

  // Started again, the board shows one card in "todo" and one in "done".
  ASSERT_NO_FATAL_FAILURE(startProgram());
  openKanbanBoard();
  // A slow build draws the cards after the board first holds still: wait for any card.
  waitForScreen([](const QImage& image) { return cardShown(image, 0) || cardShown(image, 2); }, 20000);
  const QImage again = grab("boards_after_restart");
  EXPECT_TRUE(cardShown(again, 0)) << "the open card is in todo after a restart";
  EXPECT_FALSE(cardShown(again, 1));
  EXPECT_TRUE(cardShown(again, 2)) << "the completed card is in done after a restart";
}

}  // namespace
}  // namespace velmora::testing
