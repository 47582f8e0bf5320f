#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/board_column.h"
#include "app/data/records/task.h"

namespace velmora {

// How a board lays out its columns and their cards, and where a dragged column or card lands.

// The columns by ascending order; equal orders keep their order in the board's list.
std::vector<BoardColumn> sortedColumns(const std::vector<BoardColumn>& columns);
// The cards of the column by ascending order; equal orders keep their order in `tasks`.
std::vector<Task> cardsOfColumn(const std::vector<Task>& tasks, const std::string& columnId);

// What a column keeps of each of its cards to place them: the record itself is looked up only
// for the cards that have a widget.
struct ColumnCard {
  std::string cardId;
  std::int64_t order = 0;
  const std::string& id() const { return cardId; }
};
// The drawn order of a column's cards: by order, equal orders by key, the order in which the
// task list holds them.
bool drawnBefore(const ColumnCard& a, const ColumnCard& b);

// Whether the gap right of the column at `index` (screen order) opens while `draggedId` is
// dragged: never directly beside the dragged column, where a drop would not move it.
bool columnGapOpens(const std::vector<BoardColumn>& sorted, std::size_t index,
                    const std::optional<std::string>& draggedId, const std::optional<int>& gapIndex);
// The index the dragged column gets when dropped on the column at `index`: directly right of it.
int columnDropIndex(const std::vector<BoardColumn>& sorted, std::size_t index, const std::string& draggedId);
// Whether the gap before the first column takes the dragged column.
bool leadingGapAccepts(const std::vector<BoardColumn>& sorted, const std::string& draggedId);

// Whether the insertion slot `slot` of a column's `cards` opens, and whether entering it chooses
// it: the slot above the card being dragged out of this column never opens, the last one always can.
template <class Card>
bool cardSlotOpens(const std::vector<Card>& cards, std::size_t slot, const std::optional<std::size_t>& dropIndex,
                   const std::optional<std::string>& candidateId, const std::optional<std::string>& draggingTaskId) {
  if (!candidateId || dropIndex != slot) return false;
  if (slot >= cards.size()) return slot == cards.size();
  return !draggingTaskId || cards[slot].id() != *draggingTaskId;
}
template <class Card>
bool cardSlotChosenOnEnter(const std::vector<Card>& cards, std::size_t slot,
                           const std::optional<std::string>& candidateId) {
  if (!candidateId) return false;
  if (slot >= cards.size()) return slot == cards.size();
  return cards[slot].id() != *candidateId;
}

}  // namespace velmora
