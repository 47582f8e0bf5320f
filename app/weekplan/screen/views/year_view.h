#pragma once

#include <QWidget>

#include <functional>
#include <set>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/event.h"
#include "app/model/weekplan/calendar/calendar_date.h"

class QGridLayout;

namespace velmora {

class MiniMonth;

// The days of the year on which an unpinned event starts; pinned events mark no day.
std::set<CalendarDate> eventDaysOfYear(const std::vector<Event>& events, int year);

// The year zoom level: twelve mini months, 4 a row above 900 px of width, else 3.
class YearView : public QWidget {
  Q_OBJECT

 public:
  YearView(StateContainer& container, int year, std::function<void(CalendarDate)> onMonthTap,
           std::function<void(CalendarDate)> onDayTap, QWidget* parent = nullptr);

  int year() const { return year_; }
  int columnCount() const { return columns_; }
  const std::vector<MiniMonth*>& months() const { return months_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void place();

  StateContainer* container_;
  int year_;
  int columns_ = 3;
  std::function<void(CalendarDate)> onMonthTap_;
  std::function<void(CalendarDate)> onDayTap_;
  std::vector<MiniMonth*> months_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
