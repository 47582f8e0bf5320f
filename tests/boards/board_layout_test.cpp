#include "app/boards/board_layout.h"

#include <gtest/gtest.h>

#include "app/boards/board_template.h"
#include "tests/model/boards/board_records.h"

namespace velmora {
namespace {

std::vector<BoardColumn> columnsABC() { return testing::boardWithColumns("b", {"A", "B", "C"}).columns(); }

TEST(BoardLayoutTest, ColumnGapsNeverOpenBesideTheDraggedColumn) {
  struct Case {
    std::string dragged;
    int gap;  // the gap right of column gap - 1
    bool opens;
  };
  const std::vector<Case> cases = {
      {"C", 1, true},   // right of A: C would land between A and B
      {"C", 2, false},  // right of B: C is already there
      {"C", 3, false},  // right of C itself
      {"A", 1, false},  // right of A itself
      {"A", 2, true},   {"A", 3, true}, {"B", 1, false}, {"B", 3, true},
  };
  const std::vector<BoardColumn> sorted = columnsABC();
  for (const Case& c : cases) {
    const std::size_t index = static_cast<std::size_t>(c.gap - 1);
    EXPECT_EQ(columnGapOpens(sorted, index, c.dragged, c.gap), c.opens) << c.dragged << " gap " << c.gap;
    EXPECT_FALSE(columnGapOpens(sorted, index, std::nullopt, c.gap));
    EXPECT_FALSE(columnGapOpens(sorted, index, c.dragged, c.gap + 1));
  }
}

TEST(BoardLayoutTest, ADroppedColumnLandsDirectlyRightOfTheColumnItWasDroppedOn) {
  struct Case {
    std::string dragged;
    std::size_t onto;
    int newIndex;
  };
  // A on B gives [B, A, C]; C on A gives [A, C, B]; C on B leaves [A, B, C].
  const std::vector<Case> cases = {{"A", 1, 1}, {"C", 0, 1}, {"C", 1, 2}, {"B", 2, 2}, {"X", 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(columnDropIndex(columnsABC(), c.onto, c.dragged), c.newIndex) << c.dragged;
  EXPECT_FALSE(leadingGapAccepts(columnsABC(), "A"));
  EXPECT_TRUE(leadingGapAccepts(columnsABC(), "B"));
  EXPECT_FALSE(leadingGapAccepts({}, "B"));
}

TEST(BoardLayoutTest, SortsAreStableSoEqualOrdersKeepTheirStoredOrder) {
  std::vector<Task> tasks = {testing::card("x", "b", "A", 2), testing::card("y", "b", "A", 1),
                             testing::card("z", "b", "B", 1), testing::card("w", "b", "A", 1)};
  std::vector<std::string> ids;
  for (const Task& task : cardsOfColumn(tasks, "A")) ids.push_back(task.id());
  EXPECT_EQ(ids, (std::vector<std::string>{"y", "w", "x"}));

  Board board = testing::boardWithColumns("b", {"P", "Q", "R"});
  std::vector<BoardColumn> columns = board.columns();
  columns[0] = BoardColumn(BoardColumn::Fields{.id = "P", .name = "P", .order = 1, .colorIndex = 0, .colorValue = -1});
  std::vector<std::string> order;
  for (const BoardColumn& column : sortedColumns(columns)) order.push_back(column.id());
  EXPECT_EQ(order, (std::vector<std::string>{"P", "Q", "R"}));  // P and Q share order 1
}

TEST(BoardLayoutTest, CardSlotsOpenWhereTheDropWouldMoveTheCard) {
  const std::vector<Task> cards = {testing::card("A", "b", "c", 1), testing::card("B", "b", "c", 2),
                                   testing::card("C", "b", "c", 3)};
  // Dragging A within its own column: the slot above A never opens, the others and the last do.
  EXPECT_FALSE(cardSlotChosenOnEnter(cards, 0, "A"));
  EXPECT_FALSE(cardSlotOpens(cards, 0, 0, "A", "A"));
  EXPECT_TRUE(cardSlotChosenOnEnter(cards, 2, "A"));
  EXPECT_TRUE(cardSlotOpens(cards, 2, 2, "A", "A"));
  EXPECT_TRUE(cardSlotOpens(cards, 3, 3, "A", "A"));
  // A card from elsewhere may go anywhere; nothing opens without a card over the column.
  EXPECT_TRUE(cardSlotOpens(cards, 0, 0, "D", std::nullopt));
  EXPECT_FALSE(cardSlotOpens(cards, 1, 1, std::nullopt, std::nullopt));
  EXPECT_FALSE(cardSlotChosenOnEnter(cards, 3, std::nullopt));
  EXPECT_FALSE(cardSlotOpens(cards, 1, 2, "D", std::nullopt));
}

TEST(BoardTemplateTest, TemplatesAndTheirPreviews) {
  const std::vector<BoardTemplate>& templates = boardTemplates();
  ASSERT_EQ(templates.size(), 6u);
  EXPECT_EQ(templates.front().name, "kanban");
  EXPECT_EQ(templatePreview(templates[2]), "backlog  \u00B7  todo  \u00B7  in Progress  \u00B7  review  \u00B7  done");
  EXPECT_EQ(templatePreview(templates.back()), "no columns \u2013 add them on the board");
}

}  // namespace
}  // namespace velmora
