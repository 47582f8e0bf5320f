#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data/records/task.h"

namespace velmora {

// The orders to write so that a card dropped at slot `index` of a column is drawn at exactly
// that slot. `column` holds the destination column's cards in box key order (the order that
// breaks ties of equal orders), the moved card among them at its key position; a card missing
// from the list is taken as the last by key.
//
// Slot j means before the card drawn at position j, the number of cards after the last. When
// the card moves inside its own column (`withinColumn`), the positions count the card itself,
// as the column draws it while it is dragged: in a, b, c, card a dropped at slot 2 lands
// between b and c.
//
// The card simply takes the index as its order when that already draws it at the slot (the
// others keep their orders). When a tie or a gap in the orders would draw it elsewhere, the
// column is renumbered 0, 1, 2 ... in the intended drawn order; then only the cards whose order
// changes are listed. The moved card is always listed first.
std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<Task>& column,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn);

// The cards in drawn order: by order, equal orders in their given (key) order.
std::vector<Task> inDrawnOrder(std::vector<Task> tasks);

}  // namespace velmora
