#pragma once

#include <QTimer>

#include <functional>
#include <vector>

#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"
#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

// One day of the month grid: its number, as many event lines as fit and "+<n>" for the rest; days
// outside the month at 40 %. A click opens the day's week once the double-click interval has
// passed without a second click, so a double-click (a new event on the day) can reach the cell.
class MonthDayCell : public HoverAwareWidget {
  Q_OBJECT

 public:
  struct Inputs {
    CalendarDate day;
    bool inMonth = true;
    bool isToday = false;
    std::vector<Event> events{};
    std::vector<Category> categories{};
  };

  MonthDayCell(Inputs inputs, std::function<void(CalendarDate)> onTap, std::function<void(CalendarDate)> onDoubleTap,
               QWidget* parent = nullptr);

  const Inputs& inputs() const { return inputs_; }
  void setInputs(Inputs inputs);
  // The event lines shown and the count of the others, at the current height.
  int shownEventLines() const;
  int hiddenEventCount() const;
  // The pending single click; tests run it instead of waiting.
  QTimer* clickTimer() const { return clickTimer_; }
  // The dots of the other members on this day, at the right end of the number's line; they
  // show and hide themselves.
  void setPeerDots(QWidget* dots);
  QWidget* peerDots() const { return peerDots_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void hoverChanged() override;

 private:
  int contentHeight() const;
  void placePeerDots();

  Inputs inputs_;
  std::function<void(CalendarDate)> onTap_;
  std::function<void(CalendarDate)> onDoubleTap_;
  QTimer* clickTimer_;
  bool releaseEndsDoubleClick_ = false;
  QWidget* peerDots_ = nullptr;
  AnimatedValue<qreal> hover_;
};

}  // namespace velmora
