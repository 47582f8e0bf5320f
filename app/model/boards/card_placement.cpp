#include "app/model/boards/card_placement.h"

#include <algorithm>

namespace velmora {

std::vector<Task> inDrawnOrder(std::vector<Task> tasks) {
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.order() < b.order(); });
  return tasks;
}

std::vector<std::pair<std::string, std::int64_t>> placementOrders(const std::vector<Task>& column,
                                                                  std::string_view movedId,
                                                                  std::int64_t index, bool withinColumn) {
  struct Entry {
    std::string id;
    std::int64_t order;
    bool moved;
  };
  const std::string moved(movedId);
  std::vector<Entry> keyOrdered;
  for (const Task& task : column) {
    const bool isMoved = task.id() == moved;
    keyOrdered.push_back({task.id(), isMoved ? index : task.order(), isMoved});
  }
  if (std::none_of(keyOrdered.begin(), keyOrdered.end(), [](const Entry& e) { return e.moved; })) {
    keyOrdered.push_back({moved, index, true});
  }

  std::vector<Entry> drawn = keyOrdered;
  std::stable_sort(drawn.begin(), drawn.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  const auto others = static_cast<std::int64_t>(drawn.size()) - 1;
  // The slot among the other cards: a card moved down its own column leaves a gap above the slot.
  std::int64_t slotAmongOthers = index;
  if (withinColumn) {
    const std::vector<Task> before = inDrawnOrder(column);
    const auto from = std::find_if(before.begin(), before.end(), [&](const Task& t) { return t.id() == moved; });
    if (from != before.end() && index > from - before.begin()) --slotAmongOthers;
  }
  const std::int64_t slot = std::clamp<std::int64_t>(slotAmongOthers, 0, others);
  const auto drawnAt = std::find_if(drawn.begin(), drawn.end(), [](const Entry& e) { return e.moved; }) - drawn.begin();
  if (drawnAt == slot) return {{moved, index}};

  // Renumber: the others in their drawn order with the moved card put in at the slot.
  std::vector<Entry> intended;
  for (const Entry& entry : drawn) {
    if (!entry.moved) intended.push_back(entry);
  }
  intended.insert(intended.begin() + slot, Entry{moved, index, true});
  std::vector<std::pair<std::string, std::int64_t>> changes{{moved, slot}};
  for (std::size_t i = 0; i < intended.size(); ++i) {
    const auto order = static_cast<std::int64_t>(i);
    if (!intended[i].moved && intended[i].order != order) changes.emplace_back(intended[i].id, order);
  }
  return changes;
}

}  // namespace velmora
