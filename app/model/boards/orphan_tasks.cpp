/*
 * Finds the cards whose board id matches no stored board, and words the log line for the case
 * where no verdict is possible.
 */
#include "app/model/boards/orphan_tasks.h"

#include <unordered_set>

namespace velmora {

std::optional<std::vector<std::string>> orphanTaskIds(const std::vector<Board>& allBoards,
                                                      const std::vector<Task>& allTasks) {
  // With neither boards nor cards the answer is an empty list, not none.
  if (allBoards.empty() && !allTasks.empty()) return std::nullopt;
  std::unordered_set<std::string> boardIds;
  for (const Board& board : allBoards) boardIds.insert(board.id());
  std::vector<std::string> orphans;
  for (const Task& task : allTasks) {
    if (!boardIds.contains(task.boardId())) orphans.push_back(task.id());
  }
  return orphans;
}

std::string emptyBoardsWarning(std::size_t taskCount) {
  return std::to_string(taskCount) + " Aufgaben behalten: keine Boards gespeichert";
}

}  // namespace velmora
