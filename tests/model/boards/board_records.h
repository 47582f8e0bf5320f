/*
 * Builds board and card records for tests from just the fields a test cares about, filling the
 * rest with fixed values and the current time. Nothing is stored; the caller gets the record by
 * value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/task.h"

namespace velmora::testing {

// A board whose columns have the given names as ids and names, in that order.
inline Board boardWithColumns(std::string id, const std::vector<std::string>& columns,
                              std::optional<std::string> spaceId = std::nullopt,
                              std::optional<std::string> doneColumnId = std::nullopt) {
  std::vector<BoardColumn> built;
  for (const std::string& name : columns) {
    // The order is the number of columns built so far, so names "a", "b" get orders 0 and 1. As
    // the name is also the id, repeated names would give columns with the same id.
    built.emplace_back(BoardColumn::Fields{.id = name, .name = name, .order = static_cast<std::int64_t>(built.size()),
                                           .colorIndex = 0, .colorValue = -1});
  }
  return Board(Board::Fields{.id = std::move(id), .name = "Board", .description = std::nullopt, .colorIndex = 0,
                             .columns = std::move(built), .createdAt = DateTime::now(),
                             .doneColumnId = std::move(doneColumnId), .spaceId = std::move(spaceId),
                             .isFavorite = false, .folderId = std::nullopt});
}

inline Task card(std::string id, std::string boardId, std::string columnId, std::int64_t order = 1) {
  // Copied before the id is moved into the fields below; taking the title from id afterwards would
  // read a moved-from string.
  std::string title = id;
  return Task(Task::Fields{.id = std::move(id), .title = std::move(title), .description = std::nullopt,
                           .boardId = std::move(boardId), .columnId = std::move(columnId), .priority = "medium",
                           .deadline = std::nullopt, .createdAt = DateTime::now(), .tags = {}, .subtasks = {},
                           .order = order});
}

}  // namespace velmora::testing
