// The week plan's zoom levels and keys in the routed frame: the zoom switch and the period
// buttons, Shift + wheel on an injected clock, month cells, the year view's columns, the sidebar's
// zoom request, and copy, paste, delete and undo from the keyboard.
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/shell/frame/views/page_header.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/sidebar_row.h"
#include "app/weekplan/calendar/views/calendar_range_list.h"
#include "app/weekplan/screen/views/delete_event_dialog.h"
#include "app/weekplan/screen/views/mini_month.h"
#include "app/weekplan/screen/views/month_day_cell.h"
#include "app/weekplan/screen/views/month_view.h"
#include "app/weekplan/screen/views/year_view.h"
#include "app/weekplan/screen/views/zoom_switch.h"
#include "app/weekplan/screen/views/zoom_transition.h"
#include "tests/weekplan/screen/week_plan_page_fixture.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QToolTip>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::eventAt;
using testing::WeekPlanPageTest;

// Drives the week plan page inside the app frame with synthetic clicks, wheel turns, keys and
// enter events, then checks the page's zoom, header, providers and stored events. The helpers look
// up the widget they need or take it from the caller, send one event and then call settle(), so a
// test reads the state after the page has reacted. A zoom change remakes the header and shows
// another view, so widgets are fetched from page() again after each switch instead of being kept
// across it.
class WeekPlanZoomTest : public WeekPlanPageTest {
 protected:
  // Clicks the middle of the segment for the given level. The switch is looked up on each call
  // because the one from before a zoom change is replaced along with the header.
  void clickSegment(CalendarZoom zoom) {
    ZoomSwitch* zoomSwitch = page().zoomSwitch();
    QTest::mouseClick(zoomSwitch, Qt::LeftButton, {}, zoomSwitch->segmentRect(zoom).center());
    settle();
  }
  // Sends one wheel step with Shift held at the middle of the target. The turn goes in as a
  // vertical angle with an empty pixel delta; a negative angle asks for a wider level and a
  // positive one for a narrower level.
  void shiftWheel(QWidget* target, int angle) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    settle();
  }
  // Sends the key press straight to the page, whatever widget holds the focus. The event carries
  // no text, so a handler can only go by key code and modifiers.
  void sendKey(int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString());
    QApplication::sendEvent(&page(), &event);
    settle();
  }
  template <class W>
  void enter(W* widget) {
    // Fakes the pointer's arrival, since the hover decides what copy takes and where paste lands.
    // mapTo needs the widget to be a descendant of the frame, so the page must be shown in this
    // frame first.
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(centre, widget->mapTo(frame.get(), centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    settle();
  }
};

TEST_F(WeekPlanZoomTest, LeavingTheWeekFocusesTheMonthOfItsThursdayAndTheArrowsStepMonthsAndYears) {
  // This week runs from Monday 29 December 2025 to Sunday 4 January 2026. Its Thursday is 1
  // January, so the month must be January 2026 although the week starts in December.
  container.notifier(weekStartProvider).set(atLocalTime({2025, 12, 29}, 0, 0));
  std::vector<Event> busyWeek;
  for (int day = 5; day <= 9; ++day) {
    // Gives Monday the 5th three events and one more on each following day, up to seven on Friday
    // the 9th. The ids are day * 10 + i, for example busy50 to busy52 and busy90 to busy96, and
    // stay unique because i is below ten. Odd events also carry a time text such as "11:00".
    for (int i = 0; i < day - 2; ++i) {
      busyWeek.push_back(eventAt("busy" + std::to_string(day * 10 + i), {2026, 1, day}, 8 + i, 0,
                                 i % 2 ? std::optional<std::string>("1" + std::to_string(i) + ":00") : std::nullopt, i));
    }
  }
  storeEvents(busyWeek);
  showPage();
  clickSegment(CalendarZoom::month);
  testing::saveScreenshot(*frame, "weekplan_month_busy_week");
  EXPECT_EQ(page().headerSection(), "weekplan/month");
  EXPECT_EQ(page().headerItem(), "January 2026");
  ASSERT_NE(page().monthView(), nullptr);
  // January 2026 begins on a Thursday, so its grid starts on the Monday before, which is still in
  // December.
  EXPECT_EQ(page().monthView()->cells().front()->inputs().day, (CalendarDate{2025, 12, 29}));
  EXPECT_EQ(page().viewKey(), "month-2026-1");
  EXPECT_FALSE(page().transition()->isVisible()) << "the transition ends";

  // December is chosen so that one step forward must also carry the year, from December 2026 to
  // January 2027. In the year view the same button then steps a whole year.
  page().openMonthOf({2026, 12, 5});
  settle();
  click(page().nextButton());
  EXPECT_EQ(page().headerItem(), "January 2027");
  clickSegment(CalendarZoom::year);
  EXPECT_EQ(page().headerSection(), "weekplan/year");
  EXPECT_EQ(page().headerItem(), "2027");
  click(page().nextButton());
  EXPECT_EQ(page().headerItem(), "2028");
  testing::saveScreenshot(*frame, "weekplan_year_header");
  clickSegment(CalendarZoom::year);
  EXPECT_EQ(page().zoom(), CalendarZoom::year) << "the current segment does nothing";

  // A day of the year view opens its week with the day selected.
  MiniMonth* march = page().yearView()->months()[2];
  // dayRect() is empty for a day outside the mini month, so the day must be one of March 2028. The
  // 15th is a Wednesday; its week therefore starts on Monday the 13th, while the selection stays
  // on the 15th.
  QTest::mouseClick(march, Qt::LeftButton, {}, march->dayRect({2028, 3, 15})->center());
  settle();
  EXPECT_EQ(page().zoom(), CalendarZoom::week);
  EXPECT_EQ(localDateOf(container.read(weekStartProvider)), (CalendarDate{2028, 3, 13}));
  EXPECT_EQ(localDateOf(container.read(selectedDayProvider)), (CalendarDate{2028, 3, 15}));
}

TEST_F(WeekPlanZoomTest, ShiftWheelZoomsOutOncePerFortyAndNotAgainWithinThreeHundredFiftyMilliseconds) {
  showPage();
  DateTime now = atLocalTime({2026, 12, 16}, 12, 0);
  // The page reads the time from this test's variable, so assigning to now moves its clock without
  // any real waiting.
  page().setClock([&now] { return now; });
  QWidget* over = page().weekGrid()->columns()[2]->contentArea();
  shiftWheel(over, 120);  // up in the week view: no narrower level
  EXPECT_EQ(page().zoom(), CalendarZoom::week);
  // The upward turn before must leave nothing behind: if its 120 were still counted, this turn
  // would bring the sum to 0 and the month would not be reached.
  shiftWheel(over, -120);
  EXPECT_EQ(page().zoom(), CalendarZoom::month);
  now = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 100'000);
  QWidget* month = page().monthView()->cells()[10];
  // Only 100 ms have passed since the switch to the month, so the level holds. The turn is still
  // added up for later.
  shiftWheel(month, -120);
  EXPECT_EQ(page().zoom(), CalendarZoom::month) << "locked for 350 ms";
  now = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 300'000);
  // Now 400 ms have passed since the last switch, which is beyond the lock. A turn of 1 is far
  // below forty by itself, so reaching the year proves that the 120 turned during the lock was
  // kept.
  shiftWheel(month, -1);
  EXPECT_EQ(page().zoom(), CalendarZoom::year) << "the sum collected meanwhile switches at once";
  // Built by hand because shiftWheel() always sets the Shift modifier.
  QWheelEvent plain(QPointF(5, 5), page().yearView()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page().yearView(), &plain);
  EXPECT_EQ(page().zoom(), CalendarZoom::year) << "without Shift the wheel does not zoom";
}

TEST_F(WeekPlanZoomTest, MonthCellsFitTheirEventLinesAndAClickWaitsForTheDoubleClickInterval) {
  const CalendarDate day{2026, 12, 9};
  std::vector<Event> five;
  for (int i = 0; i < 5; ++i) five.push_back(eventAt("e" + std::to_string(i), day, 9, 0, std::nullopt, i));
  std::vector<CalendarDate> taps;
  std::vector<CalendarDate> doubleTaps;
  MonthDayCell cell({.day = day, .events = five}, [&](CalendarDate d) { taps.push_back(d); },
                    [&](CalendarDate d) { doubleTaps.push_back(d); });
  // Shown and hidden lines must add up to the five events at each height: 2 + 3 at 76 pixels, 0 +
  // 5 at 57 and 5 + 0 at 2000.
  struct Case {
    int height;
    int lines;
    int hidden;
  } cases[] = {{18 + 22 + 36, 2, 3}, {18 + 39, 0, 5}, {2000, 5, 0}};
  for (const Case& c : cases) {
    cell.resize(100, c.height);
    EXPECT_EQ(cell.shownEventLines(), c.lines) << c.height;
    EXPECT_EQ(cell.hiddenEventCount(), c.hidden) << c.height;
  }
  // A single click only starts the timer; the tap callback runs when the timer fires. This lets a
  // double-click stop the timer and report itself instead.
  QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_TRUE(taps.empty()) << "a click waits for a second one";
  ASSERT_TRUE(cell.clickTimer()->isActive());
  // Instead of waiting out the interval, let the pending click run now.
  cell.clickTimer()->start(0);
  QApplication::processEvents();
  EXPECT_THAT(taps, ElementsAre(day));
  QTest::mouseDClick(&cell, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_THAT(doubleTaps, ElementsAre(day));
  EXPECT_FALSE(cell.clickTimer()->isActive()) << "a double-click is no click";
}

TEST_F(WeekPlanZoomTest, TheYearViewHasThreeColumnsUpToNineHundredPixelsAndMarksOnlyUnpinnedEventDays) {
  // The year 2028 is a leap year, so the dot has to land on 29 February. The pinned event lies on
  // Monday 1 May, matching its pinned weekday 1, and differs from the first by being pinned.
  storeEvents({eventAt("leap", {2028, 2, 29}, 9, 0),
               eventAt("pinned", {2028, 5, 1}, 9, 0).copyWith({.isPinned = true, .pinnedWeekday = 1})});
  showPage();
  // The year view shows the year of the focused month, so 2028 has to be in focus before the
  // switch.
  page().openMonthOf({2028, 1, 1});
  clickSegment(CalendarZoom::year);
  YearView* year = page().yearView();
  ASSERT_NE(year, nullptr);
  // The limit is inclusive: 900 pixels still give three columns, and one pixel more gives four.
  for (const int width : {900, 901}) {
    year->resize(width, 600);
    EXPECT_EQ(year->columnCount(), width > 900 ? 4 : 3);
    testing::saveScreenshot(*year, QString("weekplan_year_%1").arg(width));
  }
  EXPECT_TRUE(year->months()[1]->hasDot({2028, 2, 29}));
  EXPECT_FALSE(year->months()[4]->hasDot({2028, 5, 1})) << "a pinned event marks no day";
  EXPECT_FALSE(year->months()[1]->dayRect({2028, 3, 1}).has_value()) << "another month's cell stays empty";
}

TEST_F(WeekPlanZoomTest, NoColumnCellMonthOrBreadcrumbLiesUnderTheSidebarRail) {
  showPage(1280, 720);
  SidebarPanel* sidebar = frame->sidebarPanel();
  // Both the rail and each checked area are mapped to frame coordinates; rectangles in their
  // widgets' own coordinates could not be compared.
  const QRect rail(sidebar->mapTo(frame.get(), sidebar->boxRect().topLeft()), sidebar->boxRect().size());
  // A null rectangle intersects nothing, so without this check a missing rail would let the
  // comparisons below pass without proving anything.
  ASSERT_FALSE(rail.isEmpty());
  const auto expectClear = [&](QWidget* widget, QRect local, const QString& what) {
    const QRect area(widget->mapTo(frame.get(), local.topLeft()), local.size());
    EXPECT_FALSE(area.intersects(rail)) << what.toStdString() << " at " << area.x() << "," << area.y();
  };
  auto* header = dynamic_cast<PageHeader*>(page().header());
  ASSERT_NE(header, nullptr);
  expectClear(header, QRect(0, 0, 40, header->height()), "week breadcrumb start");
  for (DayColumn* day : page().weekGrid()->findChildren<DayColumn*>()) expectClear(day, day->rect(), "day column");
  testing::saveScreenshot(*frame, "weekplan_week_beside_rail");

  clickSegment(CalendarZoom::month);
  ASSERT_NE(page().monthView(), nullptr);
  // The zoom change has remade the header, so the pointer from the week view must not be used
  // again.
  header = dynamic_cast<PageHeader*>(page().header());
  expectClear(header, QRect(0, 0, 40, header->height()), "month breadcrumb start");
  const QList<MonthDayCell*> cells = page().monthView()->findChildren<MonthDayCell*>();
  // Six weeks of seven days. The count also keeps the loop below from passing on an empty list.
  EXPECT_EQ(cells.size(), 42);
  for (MonthDayCell* cell : cells) expectClear(cell, cell->rect(), "month cell");
  testing::saveScreenshot(*frame, "weekplan_month_beside_rail");

  clickSegment(CalendarZoom::year);
  ASSERT_NE(page().yearView(), nullptr);
  header = dynamic_cast<PageHeader*>(page().header());
  expectClear(header, QRect(0, 0, 40, header->height()), "year breadcrumb start");
  for (MiniMonth* month : page().yearView()->months()) expectClear(month, month->rect(), "mini month");
  testing::saveScreenshot(*frame, "weekplan_year_beside_rail");
}

TEST_F(WeekPlanZoomTest, TheSidebarsYearEntryOnTheTasksPageOpensThePlanInTheYearView) {
  // Starts the app on the tasks page in place of the fixture's frame, so choosing an entry has to
  // change the route as well as the zoom. The router comes first because the frame is built on it.
  router = std::make_unique<AppRouter>("/tasks");
  frame = std::make_unique<AppFrame>(container, *router, shellPages());
  frame->resize(1400, 800);
  frame->show();
  settle();
  // Looks up the list afresh for each choice and sends press and release directly to the row. The
  // entries run from narrow to wide: 0 is the week and 2 the year. A failed ASSERT here leaves
  // only the lambda, not the test.
  auto choose = [&](std::size_t entry) {
    auto* list = frame->findChild<CalendarRangeList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 3u);
    SidebarRow* row = list->rows()[entry];
    const QPointF at(row->width() / 2.0, row->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, row->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(row, &press);
    QApplication::sendEvent(row, &release);
    settle();
  };
  choose(2);
  EXPECT_EQ(router->location(), "/home");
  EXPECT_EQ(page().zoom(), CalendarZoom::year);
  EXPECT_FALSE(container.read(pendingCalendarZoomProvider).has_value()) << "the request is taken";
  // The plan is already open this time, so the page must also take a request while it is showing.
  choose(0);
  EXPECT_EQ(page().zoom(), CalendarZoom::week);
  container.notifier(pendingCalendarZoomProvider).set(7);
  settle();
  EXPECT_EQ(page().zoom(), CalendarZoom::year) << "a request beyond the levels asks for the widest";
}

TEST_F(WeekPlanZoomTest, CopyOverATilePastesOnTheHoveredDayAndDeleteAsksOnceForTheWholeSelection) {
  const CalendarDate monday{2026, 12, 14};
  const CalendarDate friday{2026, 12, 18};
  container.notifier(weekStartProvider).set(atLocalTime(monday, 0, 0));
  storeEvents({eventAt("a", monday, 9, 30, "09:30"), eventAt("b", monday, 11, 0), eventAt("c", {2026, 12, 15}, 8, 0)});
  showPage();
  // Nothing is selected yet, so copy falls back to the tile under the pointer and the clipboard
  // holds exactly that one event.
  enter(tile(monday, "a"));
  sendKey(Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(container.read(eventClipboardProvider).size(), 1u);
  enter(column(friday));
  sendKey(Qt::Key_V, Qt::ControlModifier);
  // Paste selects what it created, which is how the test finds the new event's id. The copy takes
  // its date from the hovered Friday and keeps the time 09:30 of the original.
  const std::set<std::string> pasted = container.read(selectedEventIdsProvider);
  ASSERT_EQ(pasted.size(), 1u);
  const Event copy = stored().at(*pasted.begin());
  EXPECT_EQ(localDateOf(copy.startDate()), friday);
  EXPECT_EQ(copy.startTime(), "09:30");
  EXPECT_EQ(undoSteps(), 1u);

  // Selects the three original events but not the pasted copy. Of the four stored events one must
  // therefore remain after the deletion, and undo must return to four.
  container.notifier(selectedEventIdsProvider).set({"a", "b", "c"});
  sendKey(Qt::Key_Delete);
  auto* question = frame->findChild<DeleteEventDialog*>();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->findChild<QLabel*>()->text() == "Delete 3 events?");
  click(question->findChild<QPushButton*>("cancel"));
  EXPECT_EQ(stored().size(), 4u);
  EXPECT_EQ(undoSteps(), 1u) << "Cancel adds no step";

  sendKey(Qt::Key_Delete);
  QDialog* again = nullptr;
  // The cancelled dialog may still be a child of the frame, so the search takes the visible one
  // rather than the first found.
  for (DeleteEventDialog* dialog : frame->findChildren<DeleteEventDialog*>()) {
    if (dialog->isVisible()) again = dialog;
  }
  ASSERT_NE(again, nullptr);
  click(again->findChild<QPushButton*>("delete"));
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_THAT(container.read(selectedEventIdsProvider), IsEmpty());
  // The deletion of three events is a single undo step. The paste before it stays done, otherwise
  // the count would be three.
  sendKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(stored().size(), 4u) << "one undo brings all three back";
}

TEST_F(WeekPlanZoomTest, TheSwitchGlidesToTheNewLevelAndItsTooltipWaitsForSixHundredMillisecondsOfRest) {
  showPage();
  ZoomSwitch* before = page().zoomSwitch();
  // Clicks without clickSegment(), whose settle() would let the glide finish before it could be
  // seen. A single round of event processing is enough for the new switch to appear while still
  // moving.
  QTest::mouseClick(before, Qt::LeftButton, {}, before->segmentRect(CalendarZoom::year).center());
  QApplication::processEvents();
  ZoomSwitch* glide = page().zoomSwitch();
  EXPECT_EQ(glide->zoom(), CalendarZoom::year);
  EXPECT_TRUE(glide->isAnimating()) << "150 ms from where the old switch stood";
  // The position counts in segments, with the year at 2.0. While gliding it lies below that, and
  // after settle() it must be exactly there.
  EXPECT_LT(glide->selectionPosition(), 2.0);
  settle();
  EXPECT_EQ(glide->selectionPosition(), 2.0);

  const QPointF centre(glide->width() / 2.0, glide->height() / 2.0);
  QEnterEvent arrive(centre, glide->mapTo(frame.get(), centre), glide->mapToGlobal(centre));
  QApplication::sendEvent(glide, &arrive);
  EXPECT_TRUE(glide->tooltipTimer().isActive());
  EXPECT_EQ(glide->tooltipTimer().interval(), 600);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(glide, &leave);
  EXPECT_FALSE(glide->tooltipTimer().isActive()) << "leaving before the rest is over shows nothing";

  QApplication::sendEvent(glide, &arrive);
  // This is the event Qt itself sends when its own tooltip delay is over. The switch must show
  // nothing for it, because only its 600 ms timer may open the tooltip.
  QHelpEvent early(QEvent::ToolTip, centre.toPoint(), glide->mapToGlobal(centre.toPoint()));
  QApplication::sendEvent(glide, &early);
  EXPECT_FALSE(QToolTip::isVisible()) << "not on Qt's own delay";
  // Called directly to spare the test the real wait; the checks above already cover the timer's
  // start, length and stop.
  glide->showRestingTooltip();  // what the timer does once it runs out
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Shift + scroll to zoom");
  QApplication::sendEvent(glide, &leave);
}

// The header's controls by keys: the switch steps its level with Left and Right, the period
// buttons act on Space and Enter, and the keys stay on the control through the header it remakes.
// The week's controls are Tab stops, its scroll areas (the row of days, each day's list) none:
// they show no focus mark, and Tab would seem to do nothing there.
TEST_F(WeekPlanZoomTest, NoScrollAreaOfTheWeekIsATabStop) {
  showPage();
  // The list must not be empty, or the loop would pass without looking at a single stop.
  const std::vector<QWidget*> stops = tabStopsInScreenOrder(&page());
  ASSERT_FALSE(stops.empty());
  for (QWidget* stop : stops) EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(stop), nullptr) << stop->metaObject()->className();
}

TEST_F(WeekPlanZoomTest, TheHeaderControlsTakeTheKeysAndKeepThemThroughTheirOwnRebuild) {
  container.notifier(weekStartProvider).set(atLocalTime({2026, 3, 2}, 0, 0));
  showPage();
  page().zoomSwitch()->setFocus(Qt::TabFocusReason);
  // Sends each key to whatever holds the focus at that moment, so a control that lost the focus in
  // the rebuild would not receive the next key and the following checks would fail.
  const auto press = [this](int key) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    settle();
  };

  press(Qt::Key_Right);
  EXPECT_EQ(page().headerSection(), "weekplan/month");
  EXPECT_EQ(QApplication::focusWidget(), page().zoomSwitch()) << "the new switch has the keys";
  press(Qt::Key_Right);
  EXPECT_EQ(page().headerSection(), "weekplan/year");
  press(Qt::Key_Right);
  EXPECT_EQ(page().headerSection(), "weekplan/year") << "no level beyond the year";
  press(Qt::Key_Left);
  EXPECT_EQ(page().headerSection(), "weekplan/month");
  const QString month = page().headerItem();

  // Tab goes to the frame, which moves the focus on from the current control. The order is switch,
  // previous, today, next.
  QTest::keyClick(frame.get(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), page().previousButton());
  // Space steps one month back and Return on the next button steps forward again, which must give
  // the remembered title. The today button in between is only passed, not pressed, so it cannot
  // change the month.
  press(Qt::Key_Space);
  EXPECT_NE(page().headerItem(), month);
  EXPECT_EQ(QApplication::focusWidget(), page().previousButton());
  QTest::keyClick(frame.get(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), page().todayButton());
  QTest::keyClick(frame.get(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), page().nextButton());
  press(Qt::Key_Return);
  EXPECT_EQ(page().headerItem(), month) << "back where it started";
  EXPECT_EQ(QApplication::focusWidget(), page().nextButton());
}

}  // namespace
}  // namespace velmora
