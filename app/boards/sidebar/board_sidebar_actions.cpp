/*
 * Carries out the sidebar's actions on boards and folders. Changes are made on a copy of a board,
 * which then goes to the notifier of the board list; nothing is edited in place. The remaining
 * functions supply the wording and the card count for the delete question.
 */
#include "app/boards/sidebar/board_sidebar_actions.h"

#include <algorithm>
#include <vector>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/state_container.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"

namespace velmora {

bool moveBoardToFolder(StateContainer& container, std::string_view boardId, const std::string& folderId) {
  const std::vector<Board>& boards = container.read(boardsProvider);
  const auto found = std::ranges::find_if(boards, [boardId](const Board& board) { return board.id() == boardId; });
  // A board at the top level has no folder id, so it equals no folder and goes on to be moved.
  if (found == boards.end() || found->folderId() == folderId) return false;
  // The copy is complete before the store, because `found` points into the live list, which the
  // store reloads.
  const Board moved = found->copyWith({.folderId = folderId});
  container.notifier(boardsProvider).updateBoard(moved);
  container.notifier(collapsedFoldersProvider).expandFolder(folderId);
  return true;
}

void deleteBoardFolder(StateContainer& container, const std::string& folderId) {
  // A copy: every store reloads the list.
  const std::vector<Board> boards = container.read(boardsProvider);
  for (const Board& board : boards) {
    // Naming the field with nullopt is what clears the folder.
    if (board.folderId() == folderId) container.notifier(boardsProvider).updateBoard(board.copyWith({.folderId = std::nullopt}));
  }
  // The folder goes last: should a store throw in the loop, it still exists for the boards not yet
  // moved.
  container.notifier(foldersProvider).deleteFolder(folderId);
}

void duplicateBoard(StateContainer& container, const Board& board) {
  std::vector<std::string> columnNames;
  for (const BoardColumn& column : board.columns()) columnNames.push_back(column.name());
  container.notifier(boardsProvider).createBoard(board.name() + " copy", std::move(columnNames));
}

bool renameBoard(StateContainer& container, const Board& board, const QString& typed) {
  // The board as it is now: it may have changed or gone since the rename began.
  const std::vector<Board>& boards = container.read(boardsProvider);
  const auto current = std::ranges::find_if(boards, [&](const Board& each) { return each.id() == board.id(); });
  const std::string name = typed.trimmed().toStdString();
  // The end check must come first, since it keeps current->name() from reading past the list.
  // Input of spaces only is empty after trimming, and " Plan " for a board named "Plan" stores
  // nothing.
  if (current == boards.end() || name.empty() || name == current->name()) return false;
  container.notifier(boardsProvider).updateBoard(current->copyWith({.name = name}));
  return true;
}

QString deleteBoardTitle(const Board& board) {
  // The name is inserted by the only arg call, so a "%1" inside it stays as typed.
  return QStringLiteral("Delete \"%1\"?").arg(QString::fromStdString(board.name()));
}

QString deleteBoardText(std::size_t cardCount) {
  if (cardCount == 0) return QStringLiteral("This board is empty.");
  // Each arg call fills the lowest marker left, so the count has to come before the noun: 3 gives
  // "Its 3 cards go with it."
  return QStringLiteral("Its %1 %2 go with it.").arg(cardCount).arg(cardCount == 1 ? QStringLiteral("card") : QStringLiteral("cards"));
}

std::size_t cardCountOfBoard(StateContainer& container, std::string_view boardId) {
  const std::vector<Task>& tasks = container.read(tasksProvider);
  return static_cast<std::size_t>(std::ranges::count_if(tasks, [boardId](const Task& task) { return task.boardId() == boardId; }));
}

}  // namespace velmora
