#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/label.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace velmora {

class LabelForm;
class PopoverButton;
class PopoverIconButton;
class BlurredDialogRoute;

// One label of the popover's list: the tick, the chip (a click on it ticks too) and the pencil.
class LabelPickerRow : public QWidget {
  Q_OBJECT

 public:
  LabelPickerRow(const Label& label, bool ticked, QWidget* parent = nullptr);

  const std::string& labelId() const { return labelId_; }
  QString name() const { return name_; }
  QCheckBox* checkBox() const { return check_; }
  QWidget* chip() const { return chip_; }
  PopoverIconButton* editButton() const { return edit_; }

 signals:
  void toggled();
  void editClicked();

 private:
  std::string labelId_;
  QString name_;
  QCheckBox* check_;
  QWidget* chip_;
  PopoverIconButton* edit_;
};

// The labels popover of a card: search the labels its board offers, tick them on and off, and
// open the form to create, edit or delete one. Its selection is copied once when it opens and
// is its own from then on; every change is reported at once, so it has no OK button.
class LabelPicker : public QDialog {
  Q_OBJECT

 public:
  using Changed = std::function<void(std::vector<std::string>)>;

  static constexpr int kWidth = 340;
  static constexpr int kMaxHeight = 620;

  LabelPicker(StateContainer& container, std::vector<std::string> selectedIds, std::string boardId,
              Changed onChanged, QWidget* parent = nullptr);

  void toggleLabelSelection(const std::string& labelId);

  const std::vector<std::string>& selected() const { return selected_; }
  bool isFormMode() const { return creating_ || editedLabel_.has_value(); }
  QString title() const;
  QLineEdit* searchField() const { return search_; }
  // The rows on show, top to bottom; empty when the list shows its one line of text instead.
  std::vector<LabelPickerRow*> rows() const;
  // "Nothing found" or "No labels yet" when no row is shown; empty otherwise.
  QString emptyText() const;
  PopoverButton* createButton() const { return create_; }
  PopoverIconButton* backButton() const { return back_; }
  PopoverIconButton* closeButton() const { return close_; }
  LabelForm* form() const;

  void startCreating();
  void startEditing(const Label& label);
  void backToList();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void report();
  void rebuildRows();
  void showMode();

  StateContainer& container_;
  std::string boardId_;
  Changed onChanged_;
  std::vector<std::string> selected_;
  QString query_;
  bool creating_ = false;
  std::optional<Label> editedLabel_;

  PopoverIconButton* back_;
  QLabel* title_;
  PopoverIconButton* close_;
  QStackedLayout* pages_;
  QWidget* listPage_;
  QLineEdit* search_;
  QScrollArea* rowsScroll_;
  QVBoxLayout* rowsColumn_ = nullptr;
  QLabel* empty_;
  PopoverButton* create_;
  QScrollArea* formScroll_;
  QPointer<LabelForm> form_;
  std::vector<Subscription> subscriptions_;
};

// Opens the popover in the standard modal dialog over the window of `context`.
LabelPicker* showLabelPicker(QWidget* context, StateContainer& container, std::vector<std::string> selectedIds,
                             std::string boardId, LabelPicker::Changed onChanged);

}  // namespace velmora
