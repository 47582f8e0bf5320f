#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "app/core/state_container.h"

class QLineEdit;

namespace velmora {

// The field at the foot of a column where the title of a new card is typed. Enter creates the
// card and closes the field, a click elsewhere does the same with what was typed, Escape closes
// it without a card. It closes at most once; `done` then tells the column, which should remove
// the field with deleteLater, since it is told from inside the field's own key or focus event.
class NewTaskField : public QWidget {
  Q_OBJECT

 public:
  NewTaskField(StateContainer& container, std::string boardId, std::string columnId, std::function<void()> done,
               QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  bool isClosed() const { return closed_; }

  // False when the card could not be stored: the field keeps the typed title.
  bool submitNewTask();
  void finishNewTask(bool submit);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  StateContainer* container_;
  std::string boardId_;
  std::string columnId_;
  std::function<void()> done_;
  QLineEdit* edit_;
  bool closed_ = false;
};

}  // namespace velmora
