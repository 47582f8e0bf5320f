#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/records/label.h"

class QLineEdit;

namespace velmora {

class ColorPicker;
class PopoverButton;
class PopoverIconButton;

// Creates a label for a board, or renames, recolours or deletes one: a preview chip, the name,
// the colour and the save button (with delete beside it while editing). It has no cancel of its
// own; whoever shows it offers the way back.
class LabelForm : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> onDone;                          // an edited label was saved
    std::function<void(const std::string&)> onCreated;     // the new label's id
    std::function<void(const std::string&)> onDeleted;     // the deleted label's id
  };

  LabelForm(StateContainer& container, std::optional<Label> label, std::string boardId, Callbacks callbacks,
            QWidget* parent = nullptr);

  // Stores the trimmed name with the picked colour; a blank name is ignored. A callback may
  // delete the form, so nothing runs after it.
  void submitLabelForm();
  // Deletes the edited label from every card and event, then reports it.
  void deleteLabelFromForm();

  // The colour as the records store it: ARGB from the start, then whatever the picker reports.
  std::int64_t pickedColor() const { return pickedColor_; }
  QString previewText() const;
  QLineEdit* nameField() const { return name_; }
  ColorPicker* colorPicker() const { return picker_; }
  PopoverButton* submitButton() const { return submit_; }
  PopoverIconButton* deleteButton() const { return delete_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  StateContainer& container_;
  std::optional<Label> label_;
  std::string boardId_;
  Callbacks callbacks_;
  std::int64_t pickedColor_;
  QWidget* preview_;
  QLineEdit* name_;
  ColorPicker* picker_;
  PopoverButton* submit_;
  PopoverIconButton* delete_ = nullptr;
};

}  // namespace velmora
