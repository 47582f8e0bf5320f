#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/model/weekplan/calendar/calendar_date.h"
#include "app/weekplan/screen/week_navigation.h"
#include "app/weekplan/screen/zoom_rules.h"

class QVBoxLayout;
class QWheelEvent;

namespace velmora {

class CalendarArrowButton;
class MonthView;
class TodayButton;
class WeekGrid;
class YearView;
class ZoomSwitch;
class ZoomTransition;

// The page of the week plan: the page header with the zoom switch and the period buttons, and
// below it the week grid, the month view or the year view. The shell owns the page header, so
// the screen asks it for one (section, item, trailing controls) on every change of what the
// header says.
class WeekPlanScreen : public QWidget {
  Q_OBJECT

 public:
  using HeaderFactory =
      std::function<QWidget*(const QString& section, const std::optional<QString>& item, QWidget* trailing)>;
  using Clock = std::function<DateTime()>;

  WeekPlanScreen(StateContainer& container, HeaderFactory headerFactory, QWidget* parent = nullptr);
  ~WeekPlanScreen() override;

  void setCalendarZoom(CalendarZoom zoom);
  // One period back (−1) or forward (+1): a week, a month or a year, by the zoom.
  void stepCalendar(int direction);
  void goToToday();
  // The year view's month title: the month view of that month.
  void openMonthOf(CalendarDate day);
  // Shows the week of the day with the day selected.
  void openWeekOf(const DateTime& day);
  // Selects the local date of the moment, at midnight.
  void setSelectedDay(const DateTime& moment);
  // Takes a zoom level asked for from outside, after the current frame.
  void applyPendingZoom();
  // Shift + wheel over the body; the event goes on to the views all the same.
  void handleZoomScroll(const QWheelEvent& event);
  // Where the 350 ms lock of the zoom gesture takes its time from.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  CalendarZoom zoom() const { return zoom_; }
  CalendarDate focusedMonth() const { return focusedMonth_; }
  const std::string& viewKey() const { return viewKey_; }
  const std::optional<CalendarDate>& hoveredDay() const { return hoveredDay_; }
  QString headerSection() const;
  QString headerItem() const;
  QWidget* header() const { return header_; }
  QWidget* body() const { return body_; }
  WeekGrid* weekGrid() const { return grid_; }
  MonthView* monthView() const { return monthView_; }
  YearView* yearView() const { return yearView_; }
  ZoomTransition* transition() const { return transition_; }
  ZoomSwitch* zoomSwitch() const { return zoomSwitch_; }
  CalendarArrowButton* previousButton() const { return previous_; }
  CalendarArrowButton* nextButton() const { return next_; }
  TodayButton* todayButton() const { return today_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void rebuildHeader();
  // The header's Tab stops, in their order; null before the first header.
  std::array<QWidget*, 4> headerControls() const;
  void showBodyView();
  void openDialogForDay(CalendarDate day);

  StateContainer* container_;
  HeaderFactory headerFactory_;
  Clock clock_ = [] { return DateTime::now(); };
  CalendarZoom zoom_ = CalendarZoom::week;
  bool zoomingOut_ = true;
  CalendarDate focusedMonth_;
  ZoomScrollGesture zoomScroll_;
  const QEvent* lastWheel_ = nullptr;
  std::optional<CalendarDate> hoveredDay_;
  std::string viewKey_;
  bool pendingZoomScheduled_ = false;

  QVBoxLayout* layout_;
  QVBoxLayout* headerLayout_;
  QWidget* header_ = nullptr;
  ZoomSwitch* zoomSwitch_ = nullptr;
  CalendarArrowButton* previous_ = nullptr;
  CalendarArrowButton* next_ = nullptr;
  TodayButton* today_ = nullptr;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
  WeekGrid* grid_;
  MonthView* monthView_ = nullptr;
  YearView* yearView_ = nullptr;
  ZoomTransition* transition_;
  std::vector<Subscription> watches_;
};

// "MMMM yyyy" in US English: "December 2026".
QString monthTitle(CalendarDate day);

}  // namespace velmora
