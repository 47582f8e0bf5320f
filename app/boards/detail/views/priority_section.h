#pragma once

#include <QWidget>

#include <vector>

#include "app/data/records/task.h"

namespace velmora {

class StateContainer;

// The colour of a priority value: green, amber or red; none for other values.
std::optional<QColor> priorityValueColor(const std::string& priority);

// Three segments "low", "medium" and "high"; the task's priority is selected, a click stores.
class PrioritySection : public QWidget {
  Q_OBJECT

 public:
  PrioritySection(StateContainer& container, Task task, QWidget* parent = nullptr);
  void setTask(Task task);

  QWidget* segment(int index) const { return segments_.at(static_cast<std::size_t>(index)); }
  // The value of the selected segment, or none.
  std::optional<std::string> selectedValue() const;

 private:
  StateContainer& container_;
  Task task_;
  std::vector<QWidget*> segments_;
};

}  // namespace velmora
