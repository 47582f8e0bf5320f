/*
 * Shows the calendar ranges as sidebar rows and narrows them by a query. setQuery stores the text
 * and rebuild deletes the old rows and creates new ones from the table, so a pointer taken from
 * rows() is good only until the query next changes.
 */
#include "app/weekplan/calendar/views/calendar_range_list.h"

#include <QVBoxLayout>

#include <array>

#include "app/ui/icons.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/sidebar_row.h"

namespace velmora {
namespace {

struct CalendarRange {
  int zoomIndex;
  icons::Icon icon;
  const char* label;
};

constexpr std::array<CalendarRange, 3> kCalendarRanges{{
    {0, icons::calendarWeek, "This week"},
    {1, icons::calendar, "This month"},
    {2, icons::calendarYear, "Year"},
}};

}  // namespace

CalendarRangeList::CalendarRangeList(OnSelect onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(8, 0, 8, 0);
  layout_->setSpacing(0);
  layout_->addStretch(1);
  setArrowKeyGroup(this, Qt::Vertical);
  rebuild();
}

void CalendarRangeList::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  rebuild();
}

void CalendarRangeList::rebuild() {
  for (SidebarRow* row : rows_) delete row;
  rows_.clear();
  const QString needle = query_.toLower();
  for (const CalendarRange& range : kCalendarRanges) {
    const QString label = QString::fromUtf8(range.label);
    // An empty needle keeps the whole table; "th" keeps "This week" and "This month" but not
    // "Year".
    if (!needle.isEmpty() && !label.toLower().contains(needle)) continue;
    const int zoom = range.zoomIndex;
    auto* row = new SidebarRow({.icon = range.icon, .label = label, .onTap = [this, zoom] {
                                  if (onSelect_) onSelect_(zoom);
                                }});
    // The constructor's stretch must stay the last item, so rows go in just before it: the first
    // at index 0, the next at 1.
    layout_->insertWidget(layout_->count() - 1, row);
    rows_.push_back(row);
  }
}

}  // namespace velmora
