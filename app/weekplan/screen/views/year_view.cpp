/*
 * Shows a year as twelve mini months that are rebuilt from the events and placed by hand. The
 * constructor subscribes to the events and the palette and builds once; a change of either throws
 * the months away and makes new ones, which place() then lays out. A resize only repeats place(),
 * which counts on months_ holding all twelve.
 */
#include "app/weekplan/screen/views/year_view.h"

#include "app/ui/theme/providers/theme_providers.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/weekplan/screen/views/mini_month.h"
#include "app/weekplan/screen/zoom_rules.h"

namespace velmora {

std::set<CalendarDate> eventDaysOfYear(const std::vector<Event>& events, int year) {
  std::set<CalendarDate> days;
  for (const Event& event : events) {
    if (event.isPinned()) continue;
    // Only the start counts: an event from 31 December 2026 into January marks no day of 2027.
    const CalendarDate day = localDateOf(event.startDate());
    if (day.year == year) days.insert(day);
  }
  return days;
}

YearView::YearView(StateContainer& container, int year, std::function<void(CalendarDate)> onMonthTap,
                   std::function<void(CalendarDate)> onDayTap, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      year_(year),
      onMonthTap_(std::move(onMonthTap)),
      onDayTap_(std::move(onDayTap)) {
  setObjectName("yearView");
  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(eventsProvider, refresh));
  watches_.push_back(container.listen(paletteProvider, refresh));
  rebuild();
}

void YearView::rebuild() {
  // Today is taken once per build: the marks move on at the next rebuild.
  const CalendarDate today = localDateOf(DateTime::now());
  const std::set<CalendarDate> days = eventDaysOfYear(container_->read(eventsProvider), year_);
  for (MiniMonth* month : months_) {
    // deleteLater() leaves the old month alive until control is back in the event loop, so without
    // hide() it would still show among the new ones.
    month->hide();
    month->deleteLater();
  }
  months_.clear();
  for (int m = 1; m <= 12; ++m) {
    auto* month = new MiniMonth({year_, m, 1}, today, days, onMonthTap_, onDayTap_, this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    month->show();
    months_.push_back(month);
  }
  place();
}

void YearView::place() {
  columns_ = yearViewColumns(width());
  // Rounds up: 3 columns give 14 / 3 = 4 rows, 4 columns give 15 / 4 = 3.
  const int rows = (12 + columns_ - 1) / columns_;
  for (int k = 0; k < 12; ++k) {
    const int r = k / columns_;
    const int c = k % columns_;
    const int left = width() * c / columns_;
    const int top = height() * r / rows;
    // Each size is the next edge less this one, so the rounding leaves no gaps: 800 px in 3
    // columns has edges 0, 266, 533 and 800.
    months_[static_cast<std::size_t>(k)]->setGeometry(left, top, width() * (c + 1) / columns_ - left,
                                                       height() * (r + 1) / rows - top);
  }
}

void YearView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

}  // namespace velmora
