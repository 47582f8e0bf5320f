/*
 * Builds the routed application frame around a profile's storage and drives it with synthetic
 * mouse events, so a test can compare what the page shows with what was saved. Events go in
 * through storeEvents; showPage then creates the router and the frame that is handed it, and page,
 * column and tile look their widgets up afresh through that frame. The input helpers end in
 * settle, so handlers, relayouts and animations are through before the caller's next check. A drag
 * runs as pressAndLift, moveTo and releaseAt, in that order, with the last two taking frame
 * coordinates.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/model/boards/task_list_notifier.h"
#include "app/data/repositories/box_accessors.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/page_host.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/toast.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/calendar_arrow_button.h"
#include "app/weekplan/screen/views/day_column.h"
#include "app/weekplan/screen/views/day_column_header.h"
#include "app/weekplan/screen/views/deadline_card.h"
#include "app/weekplan/screen/views/drop_gap.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/event_menu.h"
#include "app/weekplan/screen/views/event_tile.h"
#include "app/weekplan/screen/views/today_button.h"
#include "app/weekplan/screen/views/week_grid.h"
#include "app/weekplan/screen/views/week_plan_screen.h"
#include "app/weekplan/screen/week_navigation.h"
#include "app/weekplan/undo/week_plan_undo.h"
#include "tests/model/boards/board_records.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora::testing {

// The week plan page in the routed frame over a real profile ("ada", dark theme), with helpers
// for clicks, drags and the stored events.
class WeekPlanPageTest : public ShellTest {
 protected:
  WeekPlanPageTest() { openProfileStorage("ada"); }
  ~WeekPlanPageTest() override {
    // Dialog routes still open at the end of a test are deleted here, before the frame member
    // goes. A test that never built a frame gets an empty list.
    for (BlurredDialogRoute* route : frame ? frame->findChildren<BlurredDialogRoute*>() : QList<BlurredDialogRoute*>{}) {
      delete route;
    }
  }

  WeekPlanScreen& showPage(int width = 1400, int height = 800) {
    router = std::make_unique<AppRouter>("/home");
    frame = std::make_unique<AppFrame>(container, *router, shellPages());
    frame->resize(width, height);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    settle();
    auto* screen = dynamic_cast<WeekPlanScreen*>(frame->pageHost()->page());
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  void settle() {
    // Ending an animation can post events or start another animation, so there is a second round,
    // and a last pass delivers what that round left.
    for (int round = 0; round < 2; ++round) {
      QApplication::processEvents();
      if (frame) finishAnimations(*frame);
    }
    QApplication::processEvents();
  }
  WeekPlanScreen& page() const { return *dynamic_cast<WeekPlanScreen*>(frame->pageHost()->page()); }
  DayColumn* column(CalendarDate day) const { return page().weekGrid()->columnOf(day); }
  // The day has to lie in the week shown: column can give null for another day, and the result is
  // dereferenced here.
  EventTile* tile(CalendarDate day, const std::string& id) const { return column(day)->tileOf(id); }
  QPoint inFrame(QWidget* widget, QPoint at) const { return widget->mapTo(frame.get(), at); }
  QPoint centreInFrame(QWidget* widget) const { return inFrame(widget, widget->rect().center()); }

  void storeEvents(const std::vector<Event>& events) {
    for (const Event& event : events) eventsBox().put(event);
    // The put above goes straight to the box, past the notifier, so the provider needs this reload
    // to see the events. It also means that the setup adds no undo step.
    container.notifier(eventsProvider).reloadEvents();
    settle();
  }
  std::map<std::string, Event> stored() const {
    // Read from the box and not from the provider, so a test sees what was really saved. The map
    // is in id order.
    std::map<std::string, Event> byId;
    for (const Event& event : eventsBox().values()) byId.emplace(event.id(), event);
    return byId;
  }
  std::size_t undoSteps() { return container.read(weekPlanUndoProvider).undo; }

  void click(QWidget* widget, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
    settle();
  }
  // Presses on the widget at `grab` and moves far enough to start a drag.
  void pressAndLift(QWidget* handle, QPoint grab) {
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    // The 6 px have to exceed the drag threshold, and the assertion shows that they did.
    QTest::mouseMove(handle, grab + QPoint(6, 0));
    ASSERT_NE(WindowDrag::current(), nullptr);
    settle();
  }
  void moveTo(QPoint inFramePosition) {
    QTest::mouseMove(frame.get(), inFramePosition);
    settle();
  }
  void releaseAt(QPoint inFramePosition) {
    QTest::mouseRelease(frame.get(), Qt::LeftButton, {}, inFramePosition);
    settle();
  }
  // The dialog on screen; a closed one lingers until its route deletes it.
  EventDialog* openDialog() const {
    for (EventDialog* dialog : frame->findChildren<EventDialog*>()) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  // Declared ahead of the frame, so it is destroyed after it.
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<AppFrame> frame;
};

}  // namespace velmora::testing
