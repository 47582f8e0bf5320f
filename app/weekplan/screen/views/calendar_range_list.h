#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/ui/icons.h"

namespace velmora {

struct CalendarRangeEntry {
  int zoomIndex;
  QString label;
  icons::Icon icon;
};

// "This week", "This month" and "Year"; with a filter only those whose label contains it, in any
// letter case.
std::vector<CalendarRangeEntry> calendarRangeEntries(const QString& filter);

// The sidebar's list of calendar ranges while the week plan area is open. Each entry is a row
// made by the sidebar (so the rows look like its others); a click reports the zoom index.
class CalendarRangeList : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kInset = 8;
  using RowFactory = std::function<QWidget*(const CalendarRangeEntry& entry, std::function<void()> onClick)>;

  CalendarRangeList(const QString& filter, std::function<void(int zoomIndex)> onSelect, RowFactory makeRow,
                    QWidget* parent = nullptr);

  const std::vector<QWidget*>& rows() const { return rows_; }

 private:
  std::vector<QWidget*> rows_;
};

}  // namespace velmora
