/*
 * Hosts the calendar at three zoom levels under a header that is made anew on each rebuild. zoom_,
 * focusedMonth_ and the shared week start decide what is shown: user actions change them and
 * rebuild, which refreshes the header and swaps the body view only if its key differs. The week
 * grid lives as long as the screen, while month and year views are created on demand. Wheel events
 * are watched through an application-wide filter, and keys go to the week plan's key handler.
 */
#include "app/weekplan/screen/views/week_plan_screen.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/calendar_arrow_button.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/month_view.h"
#include "app/weekplan/screen/views/today_button.h"
#include "app/weekplan/screen/views/week_grid.h"
#include "app/weekplan/screen/views/week_plan_keys.h"
#include "app/weekplan/screen/views/year_view.h"
#include "app/weekplan/screen/views/zoom_switch.h"
#include "app/weekplan/screen/views/zoom_transition.h"

namespace velmora {

namespace {
constexpr int kScreenPaddingX = 24;
// The floating sidebar rail covers the page's left edge up to 68 px (12 px inset, 56 px wide);
// the breadcrumb and the calendars start clear of it, where the boards' first column does.
constexpr int kRailRoom = 80;
constexpr int kScreenPaddingBottom = 24;
constexpr int kHeaderPaddingY = 16;
constexpr int kControlGap = 8;
constexpr int kZoomSwitchGap = 16;

// A month is held as its first day, the form the other places that set focusedMonth_ by hand use
// too.
CalendarDate currentMonth() {
  const CalendarDate today = localDateOf(DateTime::now());
  return {today.year, today.month, 1};
}

// The wheel's movement in the gesture's terms: down is positive. Qt reports scrolling up as a
// positive angle; a notch (120) counts as the 60 px that three lines of scrolling move.
double zoomScrollDelta(const QWheelEvent& event) {
  const QPoint pixels = event.pixelDelta();
  // Pixel deltas, as touchpads send them, are taken as they are. A wheel notch down is -120,
  // halved to -60 and returned as 60.
  const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event.angleDelta()) / 2.0;
  // Some platforms turn a scroll with Shift held into a sideways one, so x stands in when y is
  // zero.
  return -(delta.y() != 0 ? delta.y() : delta.x());
}
}  // namespace

// The locale is fixed, so month names stay English on every system.
QString monthTitle(CalendarDate day) {
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(day.year, day.month, 1), "MMMM yyyy");
}

WeekPlanScreen::WeekPlanScreen(StateContainer& container, HeaderFactory headerFactory, QWidget* parent)
    : QWidget(parent), container_(&container), headerFactory_(std::move(headerFactory)), focusedMonth_(currentMonth()) {
  setObjectName("weekPlanScreen");
  setFocusPolicy(Qt::StrongFocus);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  headerLayout_ = new QVBoxLayout;
  headerLayout_->setContentsMargins(kRailRoom, kHeaderPaddingY, kScreenPaddingX, kHeaderPaddingY);
  layout_->addLayout(headerLayout_);
  body_ = new QWidget;
  body_->setObjectName("weekPlanBody");
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(kRailRoom, 0, kScreenPaddingX, kScreenPaddingBottom);
  grid_ = new WeekGrid(container,
                       WeekGrid::Callbacks{.add = [this](CalendarDate day) { openDialogForDay(day); },
                                           .hoveredDay = [this](std::optional<CalendarDate> day) { hoveredDay_ = day; }});
  bodyLayout_->addWidget(grid_);
  layout_->addWidget(body_, 1);
  // A child of the body, so it lies over the views and would show up in a picture taken of the
  // body.
  transition_ = new ZoomTransition(body_);
  // Wheel events go to the innermost widget first and are offered to its parents in turn; the
  // gesture watches them on the way without taking any.
  qApp->installEventFilter(this);

  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(weekStartProvider, refresh));
  watches_.push_back(container.listen(eventsProvider, refresh));
  watches_.push_back(container.listen(eventClipboardProvider, refresh));
  // A zoom request can arrive while the screen is already open, so it is watched as well as
  // checked in rebuild.
  watches_.push_back(container.listen(pendingCalendarZoomProvider, [this](const auto&) { applyPendingZoom(); }));
  watches_.push_back(container.listen(paletteProvider, [this](const auto&) { update(); }));
  rebuild();
}

// Ends the filtering before the members it reads are destroyed.
WeekPlanScreen::~WeekPlanScreen() { qApp->removeEventFilter(this); }

// Safe to repeat for a mere change of events: the body view stays as long as its key is the same.
void WeekPlanScreen::rebuild() {
  rebuildHeader();
  showBodyView();
  applyPendingZoom();
}

QString WeekPlanScreen::headerSection() const {
  switch (zoom_) {
    case CalendarZoom::week:
      return QStringLiteral("weekplan");
    case CalendarZoom::month:
      return QStringLiteral("weekplan/month");
    case CalendarZoom::year:
      break;
  }
  return QStringLiteral("weekplan/year");
}

QString WeekPlanScreen::headerItem() const {
  switch (zoom_) {
    case CalendarZoom::week:
      // The week is named after its first day: 29 September to 5 October reads as September.
      return monthTitle(localDateOf(container_->read(weekStartProvider)));
    case CalendarZoom::month:
      return monthTitle(focusedMonth_);
    case CalendarZoom::year:
      break;
  }
  return QString::number(focusedMonth_.year);
}

void WeekPlanScreen::rebuildHeader() {
  // The keys stay on the header control they were on, made anew with the header. The old one
  // lets go first, so that hiding it does not pass the focus on to the next control.
  std::optional<std::size_t> focused;
  // The position in this array is what carries the focus over, so headerControls must keep its
  // order; 3 is the next button in both the old and the new header.
  const std::array<QWidget*, 4> before = headerControls();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!before[i] || !before[i]->hasFocus()) continue;
    focused = i;
    before[i]->clearFocus();
  }
  auto* trailing = new QWidget;
  auto* controls = new QHBoxLayout(trailing);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  // The new switch takes over where the old one stood and glides to the current level.
  const std::optional<qreal> shownBefore =
      zoomSwitch_ ? std::optional<qreal>(zoomSwitch_->selectionPosition()) : std::nullopt;
  // The old switch's position is read above, before this line replaces the pointer to it.
  zoomSwitch_ = new ZoomSwitch(zoom_, [this](CalendarZoom zoom) { setCalendarZoom(zoom); });
  if (shownBefore) zoomSwitch_->glideFrom(*shownBefore);
  previous_ = new CalendarArrowButton(icons::back);
  previous_->setObjectName("previousPeriod");
  today_ = new TodayButton;
  next_ = new CalendarArrowButton(icons::forward);
  next_->setObjectName("nextPeriod");
  controls->addWidget(zoomSwitch_, 0, Qt::AlignVCenter);
  controls->addSpacing(kZoomSwitchGap);
  controls->addWidget(previous_);
  controls->addSpacing(kControlGap);
  controls->addWidget(today_);
  controls->addSpacing(kControlGap);
  controls->addWidget(next_);
  connect(previous_, &CalendarArrowButton::tapped, this, [this] { stepCalendar(-1); });
  connect(next_, &CalendarArrowButton::tapped, this, [this] { stepCalendar(1); });
  connect(today_, &TodayButton::tapped, this, [this] { goToToday(); });

  QWidget* header = nullptr;
  if (headerFactory_) {
    // The controls have no parent yet, so the factory has to place them in the header it returns;
    // they are later deleted along with it.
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
  // Comes last, once the new controls are in place and shown.
  if (focused) headerControls()[*focused]->setFocus(Qt::TabFocusReason);
}

std::array<QWidget*, 4> WeekPlanScreen::headerControls() const { return {zoomSwitch_, previous_, today_, next_}; }

// Swaps the view in a fixed order: picture of the old one, exchange, layout, picture of the new
// one, then the transition between the two pictures.
void WeekPlanScreen::showBodyView() {
  const std::string key = calendarViewKey(zoom_, focusedMonth_);
  if (key == viewKey_) return;
  // The first view, a hidden screen and a body without width have nothing to animate from.
  const bool animate = !viewKey_.empty() && isVisible() && body_->width() > 0;
  QPixmap outgoing;
  if (animate) {
    // A transition still running would otherwise be caught in the outgoing picture.
    transition_->hide();
    outgoing = body_->grab();
  }
  viewKey_ = key;
  for (QWidget* old : {static_cast<QWidget*>(monthView_), static_cast<QWidget*>(yearView_)}) {
    if (!old) continue;
    old->hide();
    // Deleted later, because the tap that led here may come from this very view and still be
    // running in it. Hiding it takes it out of the layout's space at once.
    old->deleteLater();
  }
  monthView_ = nullptr;
  yearView_ = nullptr;
  grid_->setVisible(zoom_ == CalendarZoom::week);
  if (zoom_ == CalendarZoom::month) {
    monthView_ = new MonthView(
        *container_, focusedMonth_, [this](CalendarDate day) { openWeekOf(atLocalTime(day, 0, 0)); },
        [this](CalendarDate day) { openDialogForDay(day); });
    bodyLayout_->addWidget(monthView_);
  } else if (zoom_ == CalendarZoom::year) {
    yearView_ = new YearView(
        *container_, focusedMonth_.year, [this](CalendarDate day) { openMonthOf(day); },
        [this](CalendarDate day) { openWeekOf(atLocalTime(day, 0, 0)); });
    bodyLayout_->addWidget(yearView_);
  }
  if (!animate) return;
  // Applies the new geometry now; without it the picture would catch the new view before it has
  // its size.
  bodyLayout_->activate();
  const QPixmap incoming = body_->grab();
  // The scale depends on the direction: 1.06 when zooming out, 0.94 when zooming in.
  transition_->start(outgoing, incoming, zoomingOut_ ? 1.06 : 0.94);
}

void WeekPlanScreen::setCalendarZoom(CalendarZoom zoom) {
  if (zoom == zoom_) return;
  // A higher enum value counts as further out, so the order of the CalendarZoom values matters
  // here.
  zoomingOut_ = static_cast<int>(zoom) > static_cast<int>(zoom_);
  // Only the week level derives the month from the week on show. Going from month to year and back
  // returns to the same month.
  if (zoom_ == CalendarZoom::week) focusedMonth_ = focusedMonthOfWeek(container_->read(weekStartProvider));
  zoom_ = zoom;
  rebuild();
}

// Takes -1 or 1 from the arrows and moves by one unit of the current level: a week, a month or a
// year.
void WeekPlanScreen::stepCalendar(int direction) {
  if (zoom_ != CalendarZoom::week) {
    // A year step is 12 months, so the focused month keeps its place in the year.
    focusedMonth_ = addCalendarMonths(focusedMonth_, zoom_ == CalendarZoom::year ? 12 * direction : direction);
    rebuild();
    return;
  }
  const DateTime weekStart = container_->read(weekStartProvider);
  const DateTime selected = container_->read(selectedDayProvider);
  // The selected day moves along by the same seven days and goes first, as the week start is the
  // one whose change rebuilds the screen.
  container_->notifier(selectedDayProvider).set(shiftByCalendarDays(selected, 7 * direction));
  container_->notifier(weekStartProvider).set(shiftByCalendarDays(weekStart, 7 * direction));
}

void WeekPlanScreen::goToToday() {
  const DateTime now = DateTime::now();
  setSelectedDay(now);
  focusedMonth_ = currentMonth();
  container_->notifier(weekStartProvider).set(mondayOf(now));
  setCalendarZoom(CalendarZoom::week);
  // Needed when the level is already the week, where setCalendarZoom returns without rebuilding.
  rebuild();
}

void WeekPlanScreen::openMonthOf(CalendarDate day) {
  setSelectedDay(atLocalTime(day, 0, 0));
  // zoom_ is set directly below, so the direction that setCalendarZoom would work out is given by
  // hand.
  zoomingOut_ = false;
  focusedMonth_ = {day.year, day.month, 1};
  zoom_ = CalendarZoom::month;
  rebuild();
}

void WeekPlanScreen::openWeekOf(const DateTime& day) {
  setSelectedDay(day);
  // Moved before the level changes, so the rebuild titles the header with the new week.
  container_->notifier(weekStartProvider).set(mondayOf(day));
  setCalendarZoom(CalendarZoom::week);
}

void WeekPlanScreen::setSelectedDay(const DateTime& moment) {
  // The time of day is dropped, so any moment of a day selects the same value.
  container_->notifier(selectedDayProvider).set(localMidnightOf(moment));
}

// Puts the change off to the next pass of the event loop, since this is also called at the end of
// rebuild and changing the level rebuilds again. The flag keeps several calls from queueing more
// than one timer.
void WeekPlanScreen::applyPendingZoom() {
  if (pendingZoomScheduled_ || !container_->read(pendingCalendarZoomProvider)) return;
  pendingZoomScheduled_ = true;
  QPointer<WeekPlanScreen> self = this;
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->pendingZoomScheduled_ = false;
    // Read again, because the request may have changed or gone since the timer was set; the latest
    // one counts.
    const std::optional<int> requested = self->container_->read(pendingCalendarZoomProvider);
    if (!requested) return;
    // Cleared before it is applied, or the rebuild that follows would find it and schedule it
    // again.
    self->container_->notifier(pendingCalendarZoomProvider).set(std::nullopt);
    self->setCalendarZoom(clampedZoom(*requested));
  });
}

void WeekPlanScreen::handleZoomScroll(const QWheelEvent& event) {
  // A plain scroll is left to the views; only one with Shift held feeds the zoom gesture.
  if (!event.modifiers().testFlag(Qt::ShiftModifier)) return;
  if (const std::optional<CalendarZoom> next = zoomScroll_.scroll(zoomScrollDelta(event), zoom_, clock_())) {
    setCalendarZoom(*next);
  }
}

bool WeekPlanScreen::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the events of the whole application, so the cheap type test comes first.
  if (event->type() == QEvent::Wheel && event != lastWheel_ && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf is false for the widget itself, hence the separate test. Wheel events over the
    // header or in a separate dialog window do not zoom.
    if (widget == body_ || body_->isAncestorOf(widget)) {
      // The same event comes by again for each parent it is offered to; the mark is cleared
      // before the next event is delivered.
      lastWheel_ = event;
      QMetaObject::invokeMethod(this, [this] { lastWheel_ = nullptr; }, Qt::QueuedConnection);
      handleZoomScroll(*static_cast<QWheelEvent*>(event));
    }
  }
  // Letting the event through keeps scroll areas under the pointer scrolling.
  return false;
}

void WeekPlanScreen::keyPressEvent(QKeyEvent* event) {
  // The week start is passed at every zoom level, so selecting all takes that week's events even
  // while a month or year is shown.
  handleWeekPlanKey(this, *container_, *event, hoveredDay_, localDateOf(container_->read(weekStartProvider)));
  // Never consumed: the frame's global shortcuts see every key of the page.
  event->ignore();
}

void WeekPlanScreen::openDialogForDay(CalendarDate day) {
  openEventDialog(this, *container_, std::nullopt, atLocalTime(day, 0, 0));
}

void WeekPlanScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Key presses reach only the focused widget, so the page takes the focus each time it is shown.
  setFocus(Qt::OtherFocusReason);
}

void WeekPlanScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the ground that the week grid's transparent scroll area lets through; the palette watch
  // calls update to repaint it after a theme change.
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
