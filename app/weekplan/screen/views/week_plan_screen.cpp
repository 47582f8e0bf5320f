#include "app/weekplan/screen/views/week_plan_screen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/weekplan/events/events_provider.h"
#include "app/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/calendar_arrow_button.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/today_button.h"
#include "app/weekplan/screen/views/week_grid.h"
#include "app/weekplan/screen/week_navigation.h"

namespace velmora {

namespace {
constexpr int kScreenPaddingX = 24;
constexpr int kScreenPaddingBottom = 24;
constexpr int kHeaderPaddingY = 16;
constexpr int kControlGap = 8;
}  // namespace

QString monthTitle(const DateTime& moment) {
  const CalendarDate date = localDateOf(moment);
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(date.year, date.month, date.day), "MMMM yyyy");
}

WeekPlanScreen::WeekPlanScreen(StateContainer& container, HeaderFactory headerFactory, QWidget* parent)
    : QWidget(parent), container_(&container), headerFactory_(std::move(headerFactory)) {
  setObjectName("weekPlanScreen");
  setFocusPolicy(Qt::StrongFocus);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  headerLayout_ = new QVBoxLayout;
  headerLayout_->setContentsMargins(kScreenPaddingX, kHeaderPaddingY, kScreenPaddingX, kHeaderPaddingY);
  layout_->addLayout(headerLayout_);
  grid_ = new WeekGrid(
      container,
      WeekGrid::Callbacks{
          .add =
              [this](CalendarDate day) { openEventDialog(this, *container_, std::nullopt, atLocalTime(day, 0, 0)); },
          .hoveredDay = [this](std::optional<CalendarDate> day) { hoveredDay_ = day; }});
  auto* body = new QVBoxLayout;
  body->setContentsMargins(kScreenPaddingX, 0, kScreenPaddingX, kScreenPaddingBottom);
  body->addWidget(grid_);
  layout_->addLayout(body, 1);

  auto refresh = [this](const auto&) { rebuildHeader(); };
  watches_.push_back(container.listen(weekStartProvider, refresh));
  watches_.push_back(container.listen(eventsProvider, refresh));
  watches_.push_back(container.listen(eventClipboardProvider, refresh));
  watches_.push_back(container.listen(paletteProvider, [this](const auto&) { update(); }));
  rebuildHeader();
}

QString WeekPlanScreen::headerItem() const { return monthTitle(container_->read(weekStartProvider)); }

void WeekPlanScreen::rebuildHeader() {
  auto* trailing = new QWidget;
  auto* controls = new QHBoxLayout(trailing);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(kControlGap);
  previous_ = new CalendarArrowButton(icons::back);
  previous_->setObjectName("previousPeriod");
  today_ = new TodayButton;
  next_ = new CalendarArrowButton(icons::forward);
  next_->setObjectName("nextPeriod");
  controls->addWidget(previous_);
  controls->addWidget(today_);
  controls->addWidget(next_);
  connect(previous_, &CalendarArrowButton::tapped, this, [this] { stepCalendar(-1); });
  connect(next_, &CalendarArrowButton::tapped, this, [this] { stepCalendar(1); });
  connect(today_, &TodayButton::tapped, this, [this] { goToToday(); });

  QWidget* header = nullptr;
  if (headerFactory_) {
    header = headerFactory_(headerSection(), headerItem(), trailing);
  } else {
    // Without a shell (a screen on its own): the breadcrumb as a plain line.
    header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->addWidget(new QLabel(headerSection() + "/" + headerItem()), 1);
    line->addWidget(trailing);
  }
  if (header_) {
    // The old header's button may be the one telling us about its click right now.
    headerLayout_->removeWidget(header_);
    header_->hide();
    header_->deleteLater();
  }
  header_ = header;
  headerLayout_->addWidget(header_);
  header_->show();
}

void WeekPlanScreen::stepCalendar(int direction) {
  const DateTime weekStart = container_->read(weekStartProvider);
  const DateTime selected = container_->read(selectedDayProvider);
  container_->notifier(selectedDayProvider).set(shiftByCalendarDays(selected, 7 * direction));
  container_->notifier(weekStartProvider).set(shiftByCalendarDays(weekStart, 7 * direction));
}

void WeekPlanScreen::goToToday() {
  const DateTime now = DateTime::now();
  setSelectedDay(now);
  container_->notifier(weekStartProvider).set(mondayOf(now));
}

void WeekPlanScreen::openWeekOf(const DateTime& day) {
  setSelectedDay(day);
  container_->notifier(weekStartProvider).set(mondayOf(day));
}

void WeekPlanScreen::setSelectedDay(const DateTime& moment) {
  container_->notifier(selectedDayProvider).set(localMidnightOf(moment));
}

void WeekPlanScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setFocus(Qt::OtherFocusReason);
}

void WeekPlanScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
