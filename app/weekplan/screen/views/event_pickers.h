#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

#include <optional>

class QCalendarWidget;
class QTimeEdit;

namespace velmora {

// The day and time pickers of the event dialog, drawn in the theme's colours and the bundled
// faces: no stock icons, no week numbers. They open as popups under their field, so the keyboard
// goes to them at once (also where no window manager hands out the focus), and a press outside
// cancels them.

class EventDayPicker : public QDialog {
  Q_OBJECT

 public:
  EventDayPicker(QDate startDay, QDate firstDay, QDate lastDay, QWidget* anchor);
  QCalendarWidget* calendar() const { return calendar_; }
  // The day clicked or confirmed with Enter; none while nothing was picked.
  std::optional<QDate> pickedDay() const { return picked_; }

 private:
  QCalendarWidget* calendar_;
  std::optional<QDate> picked_;
};

class EventTimePicker : public QDialog {
  Q_OBJECT

 public:
  EventTimePicker(QTime start, QWidget* anchor);
  QTimeEdit* timeEdit() const { return edit_; }
  QTime time() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTimeEdit* edit_;
};

}  // namespace velmora
