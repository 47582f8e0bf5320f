#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/weekplan/calendar/calendar_date.h"

class QVBoxLayout;

namespace velmora {

class CalendarArrowButton;
class TodayButton;
class WeekGrid;

// The page of the week plan: the page header with the period buttons, and the week grid below.
// The shell owns the page header, so the screen asks it for one (section, item, trailing
// controls) on every change of what the header says.
class WeekPlanScreen : public QWidget {
  Q_OBJECT

 public:
  using HeaderFactory =
      std::function<QWidget*(const QString& section, const std::optional<QString>& item, QWidget* trailing)>;

  WeekPlanScreen(StateContainer& container, HeaderFactory headerFactory, QWidget* parent = nullptr);

  // One period back (−1) or forward (+1): seven calendar days in the week view.
  void stepCalendar(int direction);
  void goToToday();
  // Shows the week of the day with the day selected.
  void openWeekOf(const DateTime& day);
  // Selects the local date of the moment, at midnight.
  void setSelectedDay(const DateTime& moment);

  const std::optional<CalendarDate>& hoveredDay() const { return hoveredDay_; }
  QString headerSection() const { return QStringLiteral("weekplan"); }
  QString headerItem() const;
  QWidget* header() const { return header_; }
  WeekGrid* weekGrid() const { return grid_; }
  CalendarArrowButton* previousButton() const { return previous_; }
  CalendarArrowButton* nextButton() const { return next_; }
  TodayButton* todayButton() const { return today_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuildHeader();

  StateContainer* container_;
  HeaderFactory headerFactory_;
  QVBoxLayout* layout_;
  QVBoxLayout* headerLayout_;
  QWidget* header_ = nullptr;
  CalendarArrowButton* previous_ = nullptr;
  CalendarArrowButton* next_ = nullptr;
  TodayButton* today_ = nullptr;
  WeekGrid* grid_;
  std::optional<CalendarDate> hoveredDay_;
  std::vector<Subscription> watches_;
};

// "MMMM yyyy" in US English: "December 2026".
QString monthTitle(const DateTime& moment);

}  // namespace velmora
