/*
 * Applies edits to the stored boards and publishes the current space's boards as the list. A
 * user's edit checks the edit right, writes to the repository and then reloads, so the list is
 * rebuilt from what is stored and never patched in place. Column edits share changeColumns, which
 * loads and saves the board, while the functions of board_columns work out most of the new lists.
 * The rename of legacy columns walks the published list, so the list has to be loaded before it
 * runs.
 */
#include "app/model/boards/board_list_notifier.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "app/model/boards/board_columns.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/uuid_generator.h"
#include "app/data/providers/current_space_filter.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/platform/log_file.h"

namespace velmora {
namespace {

const std::optional<std::string>& spaceIdOfBoard(const Board& board) { return board.spaceId(); }

// The last name satisfies the name rule of doneColumnIdOf, so a board with these columns has a
// done column although its doneColumnId starts as none.
std::vector<std::string> defaultColumnNames() { return {"todo", "in Progress", "done"}; }

}  // namespace

void BoardListNotifier::reloadBoards() {
  setState(filterToCurrentSpace(repository_.allBoards(), spaceIdOfBoard, *container_));
}

// Saves the record without a space id. Both callers then save a copy with the current space under
// the same id, which replaces this one.
Board BoardListNotifier::createBoardRecord(std::string name,
                                           std::optional<std::vector<std::string>> columnNames) const {
  const std::vector<std::string> names = columnNames ? std::move(*columnNames) : defaultColumnNames();
  std::vector<BoardColumn> columns;
  columns.reserve(names.size());
  for (const std::string& columnName : names) {
    // The size before the push serves as the position, so the columns get 0, 1, 2 in the order of
    // their names.
    columns.push_back(repository_.makeBoardColumn(static_cast<std::int64_t>(columns.size()), columnName));
  }
  Board board(Board::Fields{.id = sharedUuidGenerator().newUuidV4(),
                            .name = std::move(name),
                            .description = std::nullopt,
                            .colorIndex = 0,
                            .columns = std::move(columns),
                            .createdAt = DateTime::now(),
                            .doneColumnId = std::nullopt,
                            .spaceId = std::nullopt,
                            .isFavorite = false,
                            .folderId = std::nullopt});
  repository_.saveBoard(board);
  return board;
}

// Checks no edit right and reloads nothing; its callers do both around it. `change` gets the
// columns as stored, and returning none cancels the save, which moveColumn uses for an unknown
// column id.
template <class Change>
void BoardListNotifier::changeColumns(std::string_view boardId, Change change) {
  const std::optional<Board> board = repository_.findBoard(boardId);
  if (!board) return;
  std::optional<std::vector<BoardColumn>> columns = change(board->columns());
  if (!columns) return;
  repository_.saveBoard(board->copyWith({.columns = std::move(*columns)}));
}

std::optional<Board> BoardListNotifier::ensureBoard() {
  // Read from the box and not from the list, so a board stored since the last reload counts and no
  // second "Board" is created beside it.
  const std::vector<Board> current = filterToCurrentSpace(repository_.allBoards(), spaceIdOfBoard, *container_);
  if (!current.empty()) {
    reloadBoards();
    return current.front();
  }
  // Asked only once no board was found, so a viewer still gets an existing board.
  if (isReadOnly(*container_)) return std::nullopt;
  const Board built = createBoardRecord("Board", std::nullopt);
  repository_.saveBoard(built.copyWith({.spaceId = container_->read(currentSpaceIdProvider)}));
  reloadBoards();
  // `built` has no space id, so the stored record is read back; `built` itself is only the
  // fallback.
  return repository_.findBoard(built.id()).value_or(built);
}

std::optional<Board> BoardListNotifier::createBoard(std::string name,
                                                   std::optional<std::vector<std::string>> columnNames) {
  if (isReadOnly(*container_)) return std::nullopt;
  const Board built = createBoardRecord(std::move(name), std::move(columnNames));
  // The copy with the space id is what gets returned, so the caller holds the same values as the
  // last save.
  const Board created = built.copyWith({.spaceId = container_->read(currentSpaceIdProvider)});
  repository_.saveBoard(created);
  reloadBoards();
  return created;
}

void BoardListNotifier::updateBoard(const Board& board) {
  if (isReadOnly(*container_)) return;
  repository_.saveBoard(board);
  reloadBoards();
}

void BoardListNotifier::deleteBoard(std::string_view boardId) {
  if (isReadOnly(*container_)) return;
  // Cards and labels go before the board. If one of these removals throws, the board is still
  // stored and the deletion can be started again.
  const RecordBox<Task> tasks = container_->read(taskRepositoryProvider).box();
  for (const Task& task : tasks.values()) {
    if (task.boardId() == boardId) tasks.remove(task.id());
  }
  const RecordBox<Label> labels = container_->read(labelRepositoryProvider).box();
  for (const Label& label : labels.values()) {
    // A label without a board compares unequal to any id, so labels not bound to a board stay.
    if (label.boardId() == boardId) labels.remove(label.id());
  }
  repository_.box().remove(boardId);
  reloadBoards();
  // The records were removed directly from their boxes, so the other two lists would go on showing
  // them without these reloads.
  container_->notifier(tasksProvider).reloadTasks();
  container_->notifier(labelsProvider).reloadLabels();
}

void BoardListNotifier::addColumn(std::string_view boardId, std::string name) {
  if (isReadOnly(*container_)) return;
  changeColumns(boardId, [&](std::vector<BoardColumn> columns) {
    // The new column goes to the end: with three columns it gets position 3. Moving the name out
    // is fine because changeColumns calls the lambda at most once.
    columns.push_back(repository_.makeBoardColumn(static_cast<std::int64_t>(columns.size()), std::move(name)));
    return std::optional(std::move(columns));
  });
  reloadBoards();
}

void BoardListNotifier::renameColumn(std::string_view boardId, std::string_view columnId, const std::string& name) {
  if (isReadOnly(*container_)) return;
  changeColumns(boardId, [&](const std::vector<BoardColumn>& columns) {
    // An unknown column id still saves the board, with its columns as they were.
    return std::optional(renamedColumns(columns, columnId, name));
  });
  reloadBoards();
}

void BoardListNotifier::moveColumn(std::string_view boardId, std::string_view columnId, std::int64_t newIndex) {
  if (isReadOnly(*container_)) return;
  changeColumns(boardId,
                [&](const std::vector<BoardColumn>& columns) { return movedColumns(columns, columnId, newIndex); });
  reloadBoards();
}

void BoardListNotifier::deleteColumn(std::string_view boardId, std::string_view columnId) {
  if (isReadOnly(*container_)) return;
  changeColumns(boardId, [&](const std::vector<BoardColumn>& columns) {
    // If this was the chosen done column, doneColumnId now names no column and doneColumnIdOf goes
    // by the column names.
    return std::optional(columnsWithout(columns, columnId));
  });
  reloadBoards();
}

void BoardListNotifier::setDoneColumn(std::string_view boardId, std::optional<std::string> columnId) {
  if (isReadOnly(*container_)) return;
  const std::optional<Board> board = repository_.findBoard(boardId);
  if (!board) return;
  // A field left out of copyWith keeps its old value, so removing the choice needs a flag of its
  // own. The id is not compared with the board's columns here.
  repository_.saveBoard(columnId ? board->copyWith({.doneColumnId = std::move(columnId)})
                                 : board->copyWith({.clearDoneColumnId = true}));
  reloadBoards();
}

void BoardListNotifier::migrateColumnNames() noexcept {
  try {
    bool stored = false;
    for (const Board& board : state()) {
      const auto& columns = board.columns();
      // Boards without a legacy name are skipped and cause no write.
      if (std::none_of(columns.begin(), columns.end(), isLegacyColumn)) continue;
      std::vector<BoardColumn> renamed;
      renamed.reserve(columns.size());
      std::transform(columns.begin(), columns.end(), std::back_inserter(renamed), renameLegacyColumn);
      repository_.saveBoard(board.copyWith({.columns = std::move(renamed)}));
      stored = true;
    }
    // One reload after the loop covers the saved boards and leaves the list alone while it is
    // being walked.
    if (stored) reloadBoards();
  } catch (const std::exception& error) {
    logWarning(std::string("Alte Spaltennamen nicht umbenannt: ") + error.what());
  }
}

}  // namespace velmora
