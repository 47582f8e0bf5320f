#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/task.h"

namespace velmora {

// The ids of the cards whose board is not stored, in list order. None while the box "boards"
// holds no board at all but cards exist: a damaged or not yet synced boards box must not take
// every card with it, so the caller deletes nothing and logs emptyBoardsWarning instead.
std::optional<std::vector<std::string>> orphanTaskIds(const std::vector<Board>& allBoards,
                                                      const std::vector<Task>& allTasks);

// The WARN line: the count of cards followed by " Aufgaben behalten: keine Boards gespeichert".
std::string emptyBoardsWarning(std::size_t taskCount);

}  // namespace velmora
