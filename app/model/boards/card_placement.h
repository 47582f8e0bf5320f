#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/data/records/task.h"

namespace velmora {

// A card as its column places it: by order, equal orders by key (the id).
struct PlacedCard {
  std::string id;
  std::int64_t order = 0;
  friend bool operator==(const PlacedCard&, const PlacedCard&) = default;
};
bool placedBefore(const PlacedCard& a, const PlacedCard& b);

// The orders to write so that a card dropped at slot `index` of a column is drawn at exactly
// that slot. `drawn` holds the destination column's cards in drawn order (placedBefore); the
// moved card is among them when it is in this column already.
//
// Slot j means before the card drawn at position j, the number of cards after the last. When
// the card moves inside its own column (`withinColumn`), the positions count the card itself,
// as the column draws it while it is dragged: in a, b, c, card a dropped at slot 2 lands
// between b and c.
//
// The card simply takes the index as its order when that already draws it at the slot (the
// others keep their orders); else an order between its new neighbours' when one draws it
// there. Only when the neighbours leave no room is the column renumbered 0, 1, 2 ... in the
// intended drawn order; then only the cards whose order changes are listed. The moved card is
// always listed first.
std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<PlacedCard>& drawn,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn);
// The same for a column given as cards in key order, the moved card among them at its key
// position (a card missing from the list is taken as the last by key).
std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<Task>& column,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn);

// Every column's cards in drawn order, kept up to date card by card, so that a drop or a new
// card reads its column, not every card.
class ColumnOrders {
 public:
  void clear();
  // The card's place, replacing the one it had.
  void put(const Task& task);
  void remove(const std::string& id);
  // Empty for a column without cards.
  const std::vector<PlacedCard>& column(std::string_view boardId, std::string_view columnId) const;

 private:
  struct Place {
    std::string boardId;
    std::string columnId;
    std::int64_t order;
  };
  std::unordered_map<std::string, Place> placeOf_;
  std::map<std::pair<std::string, std::string>, std::vector<PlacedCard>, std::less<>> columns_;
};

// The cards in drawn order: by order, equal orders in their given (key) order.
std::vector<Task> inDrawnOrder(std::vector<Task> tasks);

}  // namespace velmora
