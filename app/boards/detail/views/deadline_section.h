#pragma once

#include <QWidget>

#include "app/data/records/task.h"

namespace velmora {

class DetailSectionHeader;
class SlotLabel;
class StateContainer;

// The deadline of the task in a box that opens the day picker, red while the task is overdue.
class DeadlineSection : public QWidget {
  Q_OBJECT

 public:
  DeadlineSection(StateContainer& container, Task task, QWidget* parent = nullptr);
  void setTask(Task task);

  bool isShownOverdue() const { return overdue_; }
  QString dateText() const;
  bool showsOverdueText() const;
  QWidget* dateBox() const { return box_; }
  DetailSectionHeader* header() const { return header_; }

 private:
  void refresh();

  StateContainer& container_;
  Task task_;
  bool overdue_ = false;
  DetailSectionHeader* header_;
  QWidget* box_;
  SlotLabel* date_;
  SlotLabel* overdueText_;
};

}  // namespace velmora
