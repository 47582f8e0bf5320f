#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/board_column.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The boards of the box "boards".
class BoardRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<Board> box() const;

  void saveBoard(const Board& board) const;
  std::optional<Board> findBoard(std::string_view id) const;
  // In box order.
  std::vector<Board> allBoards() const;
  // A new column at the position (counted from 0) without a colour; stored with its board.
  BoardColumn makeBoardColumn(std::int64_t position, std::string name) const;
};

// Columns named as an old version named them ("in_progress"; the case counts).
bool isLegacyColumn(const BoardColumn& column);
// The column with its current name, or unchanged when its name is no legacy name.
BoardColumn renameLegacyColumn(const BoardColumn& column);

}  // namespace velmora
