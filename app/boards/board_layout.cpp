/*
 * Sorts a board's columns and cards for drawing and works out where a dragged column may land. The
 * functions for dragging expect the columns in screen order, as sortedColumns returns them, since
 * they compare neighbours by index.
 */
#include "app/boards/board_layout.h"

#include <algorithm>

#include "app/data/store/key.h"

namespace velmora {

std::vector<BoardColumn> sortedColumns(const std::vector<BoardColumn>& columns) {
  std::vector<BoardColumn> sorted = columns;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const BoardColumn& a, const BoardColumn& b) { return a.order() < b.order(); });
  return sorted;
}

std::vector<Task> cardsOfColumn(const std::vector<Task>& tasks, const std::string& columnId) {
  std::vector<Task> cards;
  for (const Task& task : tasks) {
    if (task.columnId() == columnId) cards.push_back(task);
  }
  std::stable_sort(cards.begin(), cards.end(), [](const Task& a, const Task& b) { return a.order() < b.order(); });
  return cards;
}

bool columnGapOpens(const std::vector<BoardColumn>& sorted, std::size_t index,
                    const std::optional<std::string>& draggedId, const std::optional<int>& gapIndex) {
  // The gap right of a column has the number index + 1, so gap 2 belongs to the column at index 1.
  if (!draggedId || !gapIndex || *gapIndex != static_cast<int>(index) + 1 || index >= sorted.size()) return false;
  if (sorted[index].id() == *draggedId) return false;
  return index + 1 == sorted.size() || sorted[index + 1].id() != *draggedId;
}

// The index counts after the dragged column has been taken out. In a, b, c, d, dropping d on a
// gives 1, hence a, d, b, c. Dropping a on c gives 2, as c has moved up one place, hence b, c, a,
// d.
int columnDropIndex(const std::vector<BoardColumn>& sorted, std::size_t index, const std::string& draggedId) {
  int old = -1;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i].id() == draggedId) old = static_cast<int>(i);
  }
  const int target = static_cast<int>(index);
  return old >= target ? target + 1 : target;
}

bool leadingGapAccepts(const std::vector<BoardColumn>& sorted, const std::string& draggedId) {
  return !sorted.empty() && sorted.front().id() != draggedId;
}

bool drawnBefore(const ColumnCard& a, const ColumnCard& b) {
  if (a.order != b.order) return a.order < b.order;
  return store::KeyView(a.cardId) < store::KeyView(b.cardId);
}

}  // namespace velmora
