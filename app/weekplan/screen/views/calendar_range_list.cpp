/*
 * Picks the calendar ranges that match a filter and lays out one row for each. The rows are made
 * once, in the constructor, so another filter needs a new CalendarRangeList. makeRow must be set,
 * while onSelect may be empty.
 */
#include "app/weekplan/screen/views/calendar_range_list.h"

#include <QVBoxLayout>

namespace velmora {

std::vector<CalendarRangeEntry> calendarRangeEntries(const QString& filter) {
  const std::vector<CalendarRangeEntry> all = {{0, QStringLiteral("This week"), icons::calendarWeek},
                                               {1, QStringLiteral("This month"), icons::calendar},
                                               {2, QStringLiteral("Year"), icons::calendarYear}};
  std::vector<CalendarRangeEntry> listed;
  for (const CalendarRangeEntry& entry : all) {
    if (filter.isEmpty() || entry.label.toLower().contains(filter.toLower())) listed.push_back(entry);
  }
  return listed;
}

CalendarRangeList::CalendarRangeList(const QString& filter, std::function<void(int zoomIndex)> onSelect,
                                     RowFactory makeRow, QWidget* parent)
    : QWidget(parent) {
  setObjectName("calendarRangeList");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kInset, 0, kInset, 0);
  layout->setSpacing(0);
  for (const CalendarRangeEntry& entry : calendarRangeEntries(filter)) {
    const int index = entry.zoomIndex;
    // The handler outlives this loop, so it holds its own copies of onSelect and the index instead
    // of references.
    QWidget* row = makeRow(entry, [onSelect, index] {
      if (onSelect) onSelect(index);
    });
    layout->addWidget(row);
    rows_.push_back(row);
  }
  // The stretch takes the spare height and keeps the rows at the top.
  layout->addStretch(1);
}

}  // namespace velmora
