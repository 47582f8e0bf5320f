#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/records/board_column.h"
#include "app/theme/theme_palette.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

class QLabel;
class QLineEdit;

namespace velmora {

class AddButton;
class BlurredDialogRoute;
class ColumnGrip;
class ColumnName;
class IconButton;

// Whether the column is the done column of the board with that id in the current space.
bool isDoneColumn(StateContainer& container, const std::string& boardId, const std::string& columnId);

// "Delete list?": Delete removes the column's cards, then the column.
BlurredDialogRoute* showDeleteColumnDialog(QWidget* context, StateContainer& container, const std::string& boardId,
                                           const std::string& columnId);

// The head of a board column: grip for moving the column, the name (double-click renames), the
// card count, the add button and the column menu. The count gives way to the add and menu
// buttons while the pointer is over the header; an empty column always offers the add button.
class ColumnHeader : public HoverAwareWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> addCard{};
    std::function<void()> dragStarted{};
    std::function<void()> dragEnded{};
  };

  ColumnHeader(StateContainer& container, std::string boardId, BoardColumn column, int cardCount,
               Callbacks callbacks, QWidget* parent = nullptr);

  // A rebuild of the board: the hover and renaming states stay.
  void setColumn(BoardColumn column, int cardCount);
  const BoardColumn& column() const { return column_; }
  int cardCount() const { return cardCount_; }

  bool isRenaming() const { return renaming_; }
  void startRename();
  void commitColumnRename();
  void showColumnMenu(QPoint globalPosition);

  QLineEdit* renameField() const { return renameField_; }
  AddButton* addButton() const { return addButton_; }
  QWidget* menuButton() const;
  QWidget* grip() const;
  QWidget* nameView() const;
  QLabel* countLabel() const { return count_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void hoverChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  StateContainer* container_;
  std::string boardId_;
  BoardColumn column_;
  int cardCount_;
  Callbacks callbacks_;
  bool renaming_ = false;
  ColumnGrip* grip_;
  ColumnName* name_;
  QLineEdit* renameField_;
  QLabel* count_;
  AddButton* addButton_;
  IconButton* menuButton_;
  AnimatedValue<qreal> highlight_;
};

}  // namespace velmora
