/*
 * Works out which order numbers to write when a card is dropped, and keeps each column's cards
 * sorted so that a drop needs to look at one column only. placedBefore is the rule that ties the
 * parts together: the lists given to placementOrders and the vectors in ColumnOrders must be
 * sorted by it. ColumnOrders holds two maps that change together, the sorted columns and each
 * card's last known place, and the second is what finds a card in the first.
 */
#include "app/model/boards/card_placement.h"

#include <algorithm>

#include "app/data/store/key.h"

namespace velmora {

bool placedBefore(const PlacedCard& a, const PlacedCard& b) {
  if (a.order != b.order) return a.order < b.order;
  // Ties are broken by the store's key comparison, so cards with equal orders stand in the same
  // sequence as their keys.
  return store::KeyView(a.id) < store::KeyView(b.id);
}

std::vector<Task> inDrawnOrder(std::vector<Task> tasks) {
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.order() < b.order(); });
  return tasks;
}

std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<PlacedCard>& drawn,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn) {
  const std::string moved(movedId);
  // Where the moved card stands now, if in this column.
  std::optional<std::size_t> from;
  if (const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const PlacedCard& c) { return c.id == moved; });
      at != drawn.end()) {
    from = static_cast<std::size_t>(at - drawn.begin());
  }
  const std::size_t others = drawn.size() - (from ? 1 : 0);
  // Indexes the column as if the moved card were not there: with b moved out of a, b, c, other(0)
  // is a and other(1) is c.
  const auto other = [&](std::size_t k) -> const PlacedCard& { return drawn[from && k >= *from ? k + 1 : k]; };
  // The slot among the other cards: a card moved down its own column leaves a gap above the slot.
  std::int64_t slotAmongOthers = index;
  // For a in a, b, c dropped at 2, the slot becomes 1 among b and c. Dropping it at 0 or 1 gives
  // slot 0 both times, its present place.
  if (withinColumn && from && index > static_cast<std::int64_t>(*from)) --slotAmongOthers;
  const auto slot = static_cast<std::size_t>(std::clamp<std::int64_t>(slotAmongOthers, 0, static_cast<std::int64_t>(others)));

  // Whether the card with this order is drawn right after the slot's upper neighbour and
  // before its lower one.
  const auto drawsAtSlot = [&](std::int64_t order) {
    const PlacedCard placed{moved, order};
    if (slot > 0 && !placedBefore(other(slot - 1), placed)) return false;
    return slot == others || placedBefore(placed, other(slot));
  };
  // In a column with no other cards there is no neighbour to fail against, so the index is taken
  // as it is.
  if (drawsAtSlot(index)) return {{moved, index}};
  std::vector<std::int64_t> candidates;
  if (slot == others && slot > 0) candidates.push_back(other(slot - 1).order + 1);
  if (slot == 0 && others > 0) candidates.push_back(other(0).order - 1);
  if (slot > 0 && slot < others) {
    const std::int64_t low = other(slot - 1).order;
    const std::int64_t high = other(slot).order;
    // With neighbours at 0 and 1 the middle rounds down to 0. The card then ties with the upper
    // one and fits only if its id sorts after that card's; otherwise `high` may work through a tie
    // with the lower one.
    candidates.push_back(low + (high - low) / 2);
    candidates.push_back(low);
    candidates.push_back(high);
  }
  for (const std::int64_t order : candidates) {
    if (drawsAtSlot(order)) return {{moved, order}};
  }

  // Renumber: the others in their drawn order with the moved card put in at the slot.
  std::vector<std::pair<std::string, std::int64_t>> changes{{moved, static_cast<std::int64_t>(slot)}};
  for (std::size_t k = 0; k < others; ++k) {
    // Cards from the slot on move up by one to make room: with a and b as the others and slot 1, a
    // gets 0, the moved card 1 and b 2.
    const auto order = static_cast<std::int64_t>(k < slot ? k : k + 1);
    if (other(k).order != order) changes.emplace_back(other(k).id, order);
  }
  return changes;
}

std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<Task>& column,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn) {
  std::vector<PlacedCard> drawn;
  for (const Task& task : column) {
    // A card coming from another column is left out even if the list already has it, so it is not
    // counted as its own neighbour.
    if (task.id() != movedId || withinColumn) drawn.push_back({task.id(), task.order()});
  }
  // The cards arrive in key order, but the overload called next expects drawn order.
  std::stable_sort(drawn.begin(), drawn.end(), placedBefore);
  return placementOrders(drawn, movedId, index, withinColumn);
}

void ColumnOrders::clear() {
  placeOf_.clear();
  columns_.clear();
}

void ColumnOrders::put(const Task& task) {
  // Most writes of a card leave its place alone.
  if (const auto place = placeOf_.find(task.id()); place != placeOf_.end() && place->second.order == task.order() &&
                                                   place->second.columnId == task.columnId() &&
                                                   place->second.boardId == task.boardId()) {
    return;
  }
  // The old place has to go first: emplace below does not overwrite an existing entry, and the
  // card would otherwise stand in two columns or twice in one.
  remove(task.id());
  std::vector<PlacedCard>& cards = columns_[{task.boardId(), task.columnId()}];
  const PlacedCard card{task.id(), task.order()};
  cards.insert(std::lower_bound(cards.begin(), cards.end(), card, placedBefore), card);
  placeOf_.emplace(task.id(), Place{task.boardId(), task.columnId(), task.order()});
}

void ColumnOrders::remove(const std::string& id) {
  const auto place = placeOf_.find(id);
  if (place == placeOf_.end()) return;
  const auto column = columns_.find(std::make_pair(place->second.boardId, place->second.columnId));
  if (column != columns_.end()) {
    std::vector<PlacedCard>& cards = column->second;
    // Searches with the recorded order, the one the vector was sorted by, and not with the order
    // the task may have by now.
    const auto at = std::lower_bound(cards.begin(), cards.end(), PlacedCard{id, place->second.order}, placedBefore);
    if (at != cards.end() && at->id == id) cards.erase(at);
    // Emptied columns are dropped, so the map holds only columns with cards.
    if (cards.empty()) columns_.erase(column);
  }
  placeOf_.erase(place);
}

const std::vector<PlacedCard>& ColumnOrders::column(std::string_view boardId, std::string_view columnId) const {
  // A lasting empty vector lets an unknown column be answered by reference too. A reference to a
  // real column should not be kept across put, remove or clear, which can erase it.
  static const std::vector<PlacedCard> kNone;
  const auto found = columns_.find(std::make_pair(std::string(boardId), std::string(columnId)));
  return found == columns_.end() ? kNone : found->second;
}

}  // namespace velmora
