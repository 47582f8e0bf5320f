/*
 * Finds a board for labels that have none by looking for a card whose tags contain the label's id,
 * and returns changed copies without storing them.
 */
#include "app/model/boards/label_boards.h"

#include <algorithm>

namespace velmora {

std::vector<Label> labelsWithCardBoards(const std::vector<Label>& labels, const std::vector<Task>& tasks) {
  std::vector<Label> assigned;
  for (const Label& label : labels) {
    if (label.boardId()) continue;
    const auto carrier = std::find_if(tasks.begin(), tasks.end(), [&](const Task& task) {
      return std::find(task.tags().begin(), task.tags().end(), label.id()) != task.tags().end();
    });
    if (carrier != tasks.end()) assigned.push_back(label.copyWith({.boardId = carrier->boardId()}));
  }
  return assigned;
}

}  // namespace velmora
