#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/board.h"

namespace velmora {

// The id of the board's done column: its doneColumnId when a column of the board still has that
// id, else the first column named "done" after trimming and lower-casing, else none. A dangling
// doneColumnId (its column was deleted) thus falls back to the name rule.
std::optional<std::string> doneColumnIdOf(const Board& board);

// What a card's move between two columns of the board does to its completion: entering the
// done column stamps it (again, also when it was completed already), leaving it clears the
// stamp, anything else (no done column, a move inside one column) leaves it.
enum class CompletionChange { none, stamp, clear };
CompletionChange completionChangeOfMove(const Board& board, std::string_view fromColumnId,
                                        std::string_view toColumnId);

// The columns with one moved to `newIndex` (clamped to the list), every column rebuilt from its
// position with order = position and the colours reset to index 0, value -1. None when no
// column has the id.
std::optional<std::vector<BoardColumn>> movedColumns(const std::vector<BoardColumn>& columns,
                                                     std::string_view columnId, std::int64_t newIndex);

// The columns without the one with the id, renumbered from 0 and keeping their colours.
std::vector<BoardColumn> columnsWithout(const std::vector<BoardColumn>& columns, std::string_view columnId);

// Every column with the id renamed; the name is taken as given.
std::vector<BoardColumn> renamedColumns(const std::vector<BoardColumn>& columns, std::string_view columnId,
                                        const std::string& name);

}  // namespace velmora
