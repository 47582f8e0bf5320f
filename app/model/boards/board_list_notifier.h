#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/board.h"

namespace velmora {

// The boards of the current space, in the key order of the box "boards", and every change of a
// board and its columns. Changes read the edit right at the moment of the call: a viewer's
// change stores, reloads and shows nothing. Every change ends by reloading the list, so it
// shows the change on return. Column operations read the board from the box, not from the
// list, so any stored board id works; an id that names no board stores nothing.
class BoardListNotifier : public Notifier<std::vector<Board>> {
 public:
  BoardListNotifier(BoardRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  // The boards of the box that belong to the current space (no space id: "personal").
  void reloadBoards();

  // The first board of the current space, stored and in the list. A space without boards gets
  // a new board "Board" with the default columns, unless the user is a viewer: then none and
  // nothing is stored.
  std::optional<Board> ensureBoard();

  // A new board of the current space; no column names gives "todo", "in Progress", "done",
  // an empty list a board without columns. Gives the board as stored, none for a viewer.
  std::optional<Board> createBoard(std::string name,
                                   std::optional<std::vector<std::string>> columnNames = std::nullopt);
  // Stores the whole record under its id, also when it was deleted in the meantime.
  void updateBoard(const Board& board);
  // The board with its cards (of every space) and the labels bound to it; the task and label
  // lists are reloaded too.
  void deleteBoard(std::string_view boardId);

  void addColumn(std::string_view boardId, std::string name);
  // The name is stored as given: trimming and the empty check belong to the caller.
  void renameColumn(std::string_view boardId, std::string_view columnId, const std::string& name);
  // Clamps the index to the list; renumbers every column and resets their colours.
  void moveColumn(std::string_view boardId, std::string_view columnId, std::int64_t newIndex);
  // Renumbers the rest, keeping their colours and the board's doneColumnId. The caller deletes
  // the column's cards first.
  void deleteColumn(std::string_view boardId, std::string_view columnId);
  // None clears the choice, so the name rule decides again. A missing board: nothing, no reload.
  void setDoneColumn(std::string_view boardId, std::optional<std::string> columnId);

  // Renames legacy column names of the listed boards; runs once at creation. Its errors reach
  // no caller.
  void migrateColumnNames() noexcept;

 private:
  Board createBoardRecord(std::string name, std::optional<std::vector<std::string>> columnNames) const;
  // Stores the board with the columns that `change` makes of its current ones; nothing when
  // the board is missing or `change` gives none.
  template <class Change>
  void changeColumns(std::string_view boardId, Change change);

  BoardRepository repository_;
  StateContainer* container_;
};

// A new holder for every current space and every profile opening; the list is loaded before
// the holder is handed out.
inline const NotifierProvider<BoardListNotifier> boardsProvider{[](Ref& ref) {
  ref.watch(currentSpaceIdProvider);
  auto boards = std::make_unique<BoardListNotifier>(ref.watch(boardRepositoryProvider), ref.container());
  boards->reloadBoards();
  boards->migrateColumnNames();
  return boards;
}};

}  // namespace velmora
