#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "app/data/records/task.h"

namespace velmora {

class DetailSectionHeader;
class GrowingTextEdit;
class RichTextView;
class TextLinkButton;

// What the detail dialog keeps for its description section while it is open: whether the
// description is being edited and the text of the field. Setting the flag rebuilds the host.
struct DescriptionEditing {
  std::function<bool()> isEditing;
  std::function<void(bool)> setEditing;
  QString* text;
};

class StateContainer;

// The task's description: a box that starts editing on a click, or the field with "save" and
// "cancel" while editing. A click elsewhere neither saves nor cancels.
class DescriptionSection : public QWidget {
  Q_OBJECT

 public:
  DescriptionSection(StateContainer& container, Task task, DescriptionEditing editing, QWidget* parent = nullptr);

  // The task as the list holder now has it, for a save or a remove while the field is open.
  void setTask(Task task) { task_ = std::move(task); }
  const Task& task() const { return task_; }

  DetailSectionHeader* header() const { return header_; }
  QString boxText() const;
  QWidget* box() const;
  GrowingTextEdit* field() const { return field_; }
  TextLinkButton* saveButton() const { return save_; }
  TextLinkButton* cancelButton() const { return cancel_; }

 private:
  void save();
  // Stores the changed task and leaves editing.
  void store(const Task& changed);

  StateContainer& container_;
  Task task_;
  DescriptionEditing editing_;
  DetailSectionHeader* header_;
  RichTextView* text_ = nullptr;
  GrowingTextEdit* field_ = nullptr;
  TextLinkButton* save_ = nullptr;
  TextLinkButton* cancel_ = nullptr;
};

}  // namespace velmora
