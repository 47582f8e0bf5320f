#pragma once

#include <QPoint>

class QMenu;
class QWidget;

namespace velmora {

class Board;
class Folder;
class StateContainer;

// The menu behind the boards area's "New board" button, 4 px under its bottom-left corner:
// a new board (the new-board dialog) or a new board folder (a name prompt).
QMenu* showBoardsAddMenu(QWidget* anchor, StateContainer& container);

// A board folder's menu at the pointer: rename (a name prompt) and delete (no question: its
// boards go to the top level).
QMenu* showBoardFolderMenu(QWidget* opener, StateContainer& container, const Folder& folder, QPoint at);

// A board's menu at the pointer: rename, duplicate and delete.
QMenu* showBoardMenu(QWidget* opener, StateContainer& container, const Board& board, QPoint at);

}  // namespace velmora
