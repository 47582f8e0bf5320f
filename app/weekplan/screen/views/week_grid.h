#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/weekplan/calendar/calendar_date.h"

class QHBoxLayout;
class QScrollArea;

namespace velmora {

class DayColumn;

// The seven day columns of the week from the week start, today's 3 shares wide and the others 2.
// Below 840 px of width the row stays 840 px wide and scrolls sideways.
class WeekGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinimumRowWidth = 840;
  static constexpr int kColumnSpacing = 12;

  struct Callbacks {
    std::function<void(CalendarDate day)> add;
    std::function<void(std::optional<CalendarDate> day)> hoveredDay;
  };

  WeekGrid(StateContainer& container, Callbacks callbacks, QWidget* parent = nullptr);

  const std::array<DayColumn*, 7>& columns() const { return columns_; }
  DayColumn* columnOf(CalendarDate day) const;
  QWidget* row() const { return row_; }
  QScrollArea* scrollArea() const { return scroll_; }

 private:
  void rebuild();

  StateContainer* container_;
  Callbacks callbacks_;
  QScrollArea* scroll_;
  QWidget* row_;
  QHBoxLayout* rowLayout_;
  std::array<DayColumn*, 7> columns_{};
  std::vector<Subscription> watches_;
};

}  // namespace velmora
