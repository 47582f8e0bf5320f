#pragma once

#include <QDialog>

#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/data/records/event.h"
#include "app/weekplan/screen/event_dialog_state.h"

class QLineEdit;
class QPushButton;

namespace velmora {

class CategoryChip;
class ColorButton;
class DateField;
class PinToggle;
class TimeField;

// The form that creates an event (for a day) or edits one: title with the weekly pin, date, start
// time and the category, whose chips also add, recolour and delete categories on the spot.
class EventDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 520;

  EventDialog(StateContainer& container, std::optional<Event> event, std::optional<DateTime> day,
              QWidget* parent = nullptr);

  const EventDialogState& state() const { return state_; }
  const std::optional<Event>& editedEvent() const { return event_; }
  QLineEdit* titleField() const { return title_; }
  QLineEdit* newCategoryField() const { return newCategory_; }
  PinToggle* pinButton() const { return pin_; }
  QPushButton* addCategoryButton() const { return addCategory_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  DateField* dateField() const { return dateField_; }
  TimeField* timeField() const { return timeField_; }
  std::vector<CategoryChip*> chips() const;

  // Stores the event and closes; an empty title does nothing.
  void saveEventFromDialog();
  void addCategoryFromField();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuildChips();
  void scheduleDefaultCategory();
  void selectCategory(const Category& category);
  void deleteCategory(const Category& category);

  StateContainer* container_;
  std::optional<Event> event_;
  EventDialogState state_;
  QLineEdit* title_;
  PinToggle* pin_;
  DateField* dateField_;
  TimeField* timeField_;
  QWidget* chipArea_;
  std::vector<CategoryChip*> chips_;
  QLineEdit* newCategory_;
  ColorButton* newCategoryColor_;
  QPushButton* addCategory_;
  QPushButton* cancel_;
  QPushButton* save_;
  std::vector<Subscription> watches_;
  bool closingForGoneEvent_ = false;
};

// Opens the dialog for the event, or for a new event on the day, over the window of `context`
// and returns at once. When it closes, however it closes, the events as they were before it
// opened become one undo step, unless nothing changed.
EventDialog* openEventDialog(QWidget* context, StateContainer& container, std::optional<Event> event,
                             std::optional<DateTime> day = std::nullopt);

}  // namespace velmora
