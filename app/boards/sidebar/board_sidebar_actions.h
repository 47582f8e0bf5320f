#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class Board;
class StateContainer;

// Files the board (of the current space) into the folder and expands the folder. A board that
// lies there already, or an id that names no board of the space, changes and writes nothing.
// True when the board moved.
bool moveBoardToFolder(StateContainer& container, std::string_view boardId, const std::string& folderId);

// Moves the folder's boards to the top level, one after another, and then deletes the folder.
// No board is deleted.
void deleteBoardFolder(StateContainer& container, const std::string& folderId);

// A new board named after the board with " copy", with its column names in their stored order:
// at the top level of the current space, without cards, not selected.
void duplicateBoard(StateContainer& container, const Board& board);

// Stores the board as the holder has it now under the typed name, trimmed, unless the board is
// gone or the name is empty or the one it has. True when it stored.
bool renameBoard(StateContainer& container, const Board& board, const QString& typed);

// The delete question about a board and what goes with it, counted now over every task of the
// board, done cards included.
QString deleteBoardTitle(const Board& board);
QString deleteBoardText(std::size_t cardCount);
std::size_t cardCountOfBoard(StateContainer& container, std::string_view boardId);

}  // namespace velmora
