/*
 * Lays seven day columns in a sideways-scrolling row and keeps them filled from the shared state.
 * The columns are made once and stay for the grid's lifetime; rebuild hands each one a new day
 * with its events and deadline tasks whenever a watched provider changes. Clicks and hovers come
 * back from a column by its index and are passed on with the day that column shows at that moment.
 */
#include "app/weekplan/screen/views/week_grid.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/weekplan/calendar/day_order.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/deadline_rules.h"
#include "app/weekplan/screen/views/day_column.h"
#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

WeekGrid::WeekGrid(StateContainer& container, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), container_(&container), callbacks_(std::move(callbacks)) {
  setObjectName("weekGrid");
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to control inside; the scroll area, which shows no mark, is no stop.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The row grows with the viewport but stops shrinking at its minimum width, and from there on it
  // scrolls.
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget#weekRow { background: transparent; }");
  row_ = new QWidget;
  row_->setObjectName("weekRow");
  row_->setMinimumWidth(kMinimumRowWidth);
  rowLayout_ = new QHBoxLayout(row_);
  rowLayout_->setContentsMargins(0, 0, 0, 0);
  rowLayout_->setSpacing(kColumnSpacing);
  scroll_->setWidget(row_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);

  for (std::size_t j = 0; j < columns_.size(); ++j) {
    // The callbacks look the day up when they fire, because the same column shows another date
    // after a week change. columns_[j] is filled only after the constructor returns, so they must
    // not fire during construction.
    auto* column = new DayColumn(
        container, {}, DayColumn::Callbacks{.add = [this, j] {
                                              if (callbacks_.add) callbacks_.add(columns_[j]->inputs().day);
                                            },
                                            .hover =
                                                [this, j](bool entered) {
                                                  if (!callbacks_.hoveredDay) return;
                                                  if (entered) {
                                                    callbacks_.hoveredDay(columns_[j]->inputs().day);
                                                  } else {
                                                    // Leaving a column reports no day, which clears the
                                                    // hovered day for the listener.
                                                    callbacks_.hoveredDay(std::nullopt);
                                                  }
                                                }},
        row_);
    columns_[j] = column;
    rowLayout_->addWidget(column, 2);
  }
  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(weekStartProvider, refresh));
  watches_.push_back(container.listen(eventsProvider, refresh));
  watches_.push_back(container.listen(tasksProvider, refresh));
  watches_.push_back(container.listen(draggedEventIdsProvider, refresh));
  // The columns start with empty inputs, so the first fill is done here without waiting for a
  // change.
  rebuild();
}

// Gives null for a day outside the week on show.
DayColumn* WeekGrid::columnOf(CalendarDate day) const {
  for (DayColumn* column : columns_) {
    if (column->inputs().day == day) return column;
  }
  return nullptr;
}

void WeekGrid::rebuild() {
  // The clock is read once for all columns, so they agree on which day is today even around
  // midnight.
  const DateTime now = DateTime::now();
  const CalendarDate today = localDateOf(now);
  const std::array<CalendarDate, 7> dates = weekDates(container_->read(weekStartProvider));
  const std::vector<Event>& events = container_->read(eventsProvider);
  const std::vector<Task>& tasks = container_->read(tasksProvider);
  for (std::size_t j = 0; j < columns_.size(); ++j) {
    const CalendarDate day = dates[j];
    columns_[j]->setInputs({.day = day,
                            .events = eventsForDay(events, day),
                            .deadlineTasks = deadlineTasksFor(tasks, day),
                            .isToday = day == today,
                            .now = now});
    // Set anew each time, as today may move to another column or out of the week. With today shown
    // there are 6 × 2 + 3 = 15 shares: at 840 px, less six gaps of 12, 768 px remain, about 154
    // for today and 102 for each other day.
    rowLayout_->setStretch(static_cast<int>(j), day == today ? 3 : 2);
  }
}

}  // namespace velmora
