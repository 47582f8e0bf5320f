#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace velmora {

class Board;
class LibraryDialog;
class StateContainer;

// The small name dialog: the title, a field with the initial text, focused, and "Cancel" and
// the confirm caption; Enter confirms. `done` gets the trimmed text when confirmed (it may be
// empty), none when cancelled or dismissed.
LibraryDialog* showNamePrompt(QWidget* context, const QString& confirm, const QString& title, const QString& initial,
                              std::function<void(std::optional<QString>)> done);

// "Rename board": stores a changed, non-empty trimmed name.
LibraryDialog* showRenameBoardDialog(QWidget* context, StateContainer& container, const Board& board);

// The question before a board goes with its cards and labels; the card count is taken now.
LibraryDialog* showDeleteBoardDialog(QWidget* context, StateContainer& container, const Board& board);

}  // namespace velmora
