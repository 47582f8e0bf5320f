#pragma once

#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>

#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

// One month of the year view: its title (a click opens the month) over 6 × 7 day cells with a dot
// on days that have events. Cells of other months stay empty and do not react.
class MiniMonth : public QWidget {
  Q_OBJECT

 public:
  MiniMonth(CalendarDate month, CalendarDate today, std::set<CalendarDate> eventDays,
            std::function<void(CalendarDate)> onMonthTap, std::function<void(CalendarDate)> onDayTap,
            QWidget* parent = nullptr);

  CalendarDate month() const { return month_; }
  QRect titleRect() const;
  // The cell of the date, none when the date is not a day of this month.
  std::optional<QRect> dayRect(CalendarDate day) const;
  bool hasDot(CalendarDate day) const { return eventDays_.contains(day); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QRect gridRect() const;
  std::optional<CalendarDate> dayAt(QPoint position) const;

  CalendarDate month_;
  CalendarDate today_;
  std::set<CalendarDate> eventDays_;
  std::function<void(CalendarDate)> onMonthTap_;
  std::function<void(CalendarDate)> onDayTap_;
};

}  // namespace velmora
