#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace velmora {

class SidebarRow;

// The sidebar's list while it shows the calendar: "This week", "This month" and "Year", each
// choosing the zoom index (0, 1, 2) of the calendar to show. A query keeps the entries whose
// label contains it, letter case ignored.
class CalendarRangeList : public QWidget {
  Q_OBJECT

 public:
  using OnSelect = std::function<void(int zoomIndex)>;

  explicit CalendarRangeList(OnSelect onSelect, QWidget* parent = nullptr);

  void setQuery(const QString& query);
  const std::vector<SidebarRow*>& rows() const { return rows_; }

 private:
  void rebuild();

  OnSelect onSelect_;
  QString query_;
  QVBoxLayout* layout_;
  std::vector<SidebarRow*> rows_;
};

}  // namespace velmora
