#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "app/boards/views/board_view.h"
#include "app/core/state_container.h"

class QKeyEvent;

namespace velmora {

// Copies of the card under the pointer, pasting into the column last entered, duplicating, undo
// and redo of card changes: the shortcuts of the tasks scope, for one key-down event.
void handleTasksKey(QWidget* page, StateContainer& container, const QKeyEvent& event);
// "Card copied" for one second; a toast still showing goes first.
void showCardCopiedToast(QWidget* context);

// The page at "/tasks": the selected board of the current space, and the card shortcuts. When
// it opens it makes sure the current space has a board and one is selected.
class TasksPage : public QWidget {
  Q_OBJECT

 public:
  explicit TasksPage(StateContainer& container, QWidget* parent = nullptr);

  BoardView* boardView() const { return boardView_; }
  // The outline of a board, shown while no board is selected; null while one is.
  QWidget* placeholder() const { return placeholder_; }
  // The opening step; runs once after the page's first frame.
  void ensureBoardSelected();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();

  StateContainer* container_;
  QPointer<BoardView> boardView_;
  QPointer<QWidget> placeholder_;
  bool opened_ = false;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
