#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

class MonthDayCell;

// The month zoom level: the weekday labels over six weeks of day cells from the Monday on or
// before the first of the month.
class MonthView : public QWidget {
  Q_OBJECT

 public:
  MonthView(StateContainer& container, CalendarDate month, std::function<void(CalendarDate)> onDayTap,
            std::function<void(CalendarDate)> onDayDoubleTap, QWidget* parent = nullptr);

  CalendarDate month() const { return month_; }
  const std::vector<MonthDayCell*>& cells() const { return cells_; }

 private:
  void rebuild();

  StateContainer* container_;
  CalendarDate month_;
  std::function<void(CalendarDate)> onDayTap_;
  std::function<void(CalendarDate)> onDayDoubleTap_;
  std::vector<MonthDayCell*> cells_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
