#pragma once

#include <QWidget>

#include "app/model/weekplan/calendar/calendar_date.h"

class QHBoxLayout;

namespace velmora {

class AddButton;

// "Mon 9" in the accent on today (on an accent-tinted ground), the day's peer dots and the add
// button at the right.
class DayColumnHeader : public QWidget {
  Q_OBJECT

 public:
  DayColumnHeader(CalendarDate day, bool isToday, QWidget* parent = nullptr);

  void setDay(CalendarDate day, bool isToday);
  QString text() const;
  AddButton* addButton() const { return add_; }
  // The dots of the other members on this day, between the text and the add button; they show
  // and hide themselves, and take no room while hidden.
  void setPeerDots(QWidget* dots);
  QWidget* peerDots() const { return peerDots_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CalendarDate day_;
  bool isToday_;
  QWidget* peerDots_ = nullptr;
  QHBoxLayout* row_;
  AddButton* add_;
};

// "Mon" to "Sun" followed by the day of the month.
QString dayColumnTitle(CalendarDate day);

}  // namespace velmora
