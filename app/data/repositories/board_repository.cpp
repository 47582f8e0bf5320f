/*
 * Stores and finds boards and brings outdated column names up to date. Each call fetches the box
 * anew through boardsBox, so the repository keeps no board in memory. A column from
 * makeBoardColumn exists only in memory until its board is saved.
 */
#include "app/data/repositories/board_repository.h"

#include <map>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<Board> BoardRepository::box() const { return boardsBox(); }
namespace {

const std::map<std::string, std::string, std::less<>>& legacyColumnNames() {
  static const std::map<std::string, std::string, std::less<>> names = {{"in_progress", "in Progress"}};
  return names;
}

}  // namespace

void BoardRepository::saveBoard(const Board& board) const { boardsBox().put(board); }

std::optional<Board> BoardRepository::findBoard(std::string_view id) const {
  return findRecord(boardsBox, [&](const Board& board) { return board.id() == id; });
}

std::vector<Board> BoardRepository::allBoards() const { return boardsBox().values(); }

BoardColumn BoardRepository::makeBoardColumn(std::int64_t position, std::string name) const {
  return BoardColumn(
      {.id = newId(), .name = std::move(name), .order = position, .colorIndex = 0, .colorValue = -1});
}

bool isLegacyColumn(const BoardColumn& column) {
  return legacyColumnNames().contains(column.name());
}

// A column named "in_progress" comes back named "in Progress"; "In_Progress" is not in the map,
// because keys compare exactly, and returns unchanged.
BoardColumn renameLegacyColumn(const BoardColumn& column) {
  const auto found = legacyColumnNames().find(column.name());
  if (found == legacyColumnNames().end()) return column;
  return column.copyWith({.name = found->second});
}

}  // namespace velmora
