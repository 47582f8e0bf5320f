/*
 * Checks which order values have to be written when a card is dropped at a slot of a column. Each
 * case is tested twice: the returned changes must match exactly, and applying them to the cards
 * must draw the column in the intended sequence. The second check ties the placement rule to the
 * drawing rule, in which cards with equal orders follow their key order.
 */
#include "app/model/boards/card_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace velmora {
namespace {

// A card of the destination column "c", or of the column it is moved from.
Task card(const std::string& id, std::int64_t order, const std::string& columnId = "c") {
  return Task(Task::Fields{.id = id, .title = id, .description = std::nullopt, .boardId = "b",
                           .columnId = columnId, .priority = "medium", .deadline = std::nullopt,
                           .createdAt = DateTime{}, .tags = {}, .subtasks = {}, .order = order});
}

using Changes = std::vector<std::pair<std::string, std::int64_t>>;

TEST(PlacementOrders, CardLandsAtTheSlotWritingOnlyWhatChanges) {
  struct Case {
    const char* what;
    std::vector<Task> column;  // key order
    const char* moved;
    std::int64_t index;
    Changes expected;
    std::vector<std::string> drawn;
  };
  // Ties decide most values. Card x at slot 1 takes order 1 and ties with a, but a sorts first, so
  // it lands right; card 0 would sort before a, so it takes 2 and ties with b instead. Between
  // orders 5 and 9 the card gets 7. Between two cards of order 1 there is no room, so z takes 2
  // and the cards after it move to 3 and 4.
  const Case cases[] = {
      {"slot 0 before orders 1, 2, 3 needs no renumbering",
       {card("a", 1), card("b", 2), card("c", 3)}, "x", 0, {{"x", 0}}, {"x", "a", "b", "c"}},
      {"past the end goes last with the index as order",
       {card("a", 1), card("b", 2)}, "x", 10, {{"x", 10}}, {"a", "b", "x"}},
      {"a tie that the key order breaks the right way",
       {card("a", 1), card("b", 2), card("x", 7, "from"), card("y", 3)}, "x", 1, {{"x", 1}}, {"a", "x", "b", "y"}},
      {"a tie that the key order breaks the wrong way takes the next order",
       {card("0", 9, "from"), card("a", 1), card("b", 2), card("c", 3)}, "0", 1, {{"0", 2}}, {"a", "0", "b", "c"}},
      {"a gap in the orders takes an order between the neighbours",
       {card("a", 0), card("b", 5), card("c", 9)}, "x", 2, {{"x", 7}}, {"a", "b", "x", "c"}},
      {"a tie between the neighbours leaves no room and renumbers the column",
       {card("a", 0), card("b", 1), card("c", 1), card("d", 2)}, "z", 2, {{"z", 2}, {"c", 3}, {"d", 4}},
       {"a", "b", "z", "c", "d"}},
      // Inside its own column the slots count the card itself: slot 2 of a, b, c is before c.
      {"moved down inside its own column to the slot before the last card, tied with it",
       {card("a", 1), card("b", 2), card("c", 3)}, "a", 2, {{"a", 3}}, {"b", "a", "c"}},
      {"moved down inside its own column past the last card",
       {card("a", 1), card("b", 2), card("c", 3)}, "a", 3, {{"a", 4}}, {"b", "c", "a"}},
      {"dropped on the slot just below itself it stays",
       {card("a", 1), card("b", 2), card("c", 3)}, "a", 1, {{"a", 1}}, {"a", "b", "c"}},
      {"moved up inside its own column",
       {card("a", 1), card("b", 2), card("c", 3)}, "c", 0, {{"c", 0}}, {"c", "a", "b"}},
      {"into an empty column", {}, "x", 3, {{"x", 3}}, {"x"}},
  };
  for (const Case& c : cases) {
    // A moved card may be listed while still belonging to column "from"; only one already in "c"
    // counts as a move within the column, where the slots include the card itself.
    const bool withinColumn = std::any_of(c.column.begin(), c.column.end(), [&](const Task& task) {
      return task.id() == c.moved && task.columnId() == "c";
    });
    const Changes changes = placementOrders(c.column, c.moved, c.index, withinColumn);
    EXPECT_EQ(changes, c.expected) << c.what;

    // Applying the changes draws the column as intended.
    std::map<std::string, std::int64_t> written(changes.begin(), changes.end());
    std::vector<Task> after;
    bool movedListed = false;
    for (const Task& task : c.column) {
      movedListed |= task.id() == c.moved;
      const auto it = written.find(task.id());
      after.push_back(it == written.end() ? task : task.copyWith({.order = it->second}));
    }
    // A card not listed gets its written order here, and at() throws if no change was returned for
    // it. Appending keeps the key order, since x and z sort after the ids in their cases.
    if (!movedListed) after.push_back(card(c.moved, written.at(c.moved)));
    std::vector<std::string> drawn;
    for (const Task& task : inDrawnOrder(after)) drawn.push_back(task.id());
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

}  // namespace
}  // namespace velmora
