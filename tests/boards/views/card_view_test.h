#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/state_container.h"
#include "app/data/repositories/box_accessors.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/linked_container.h"

namespace velmora::testing {

// Card views on a real profile in a temporary data folder, in a shown window of the dark theme.
class CardViewTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    useBundledTheme("dunkel");
    boardsBox().put(boardWithColumns("b", {"todo", "doing", "done"}));
    window.resize(600, 500);
  }
  void TearDown() override {
    closeDialogs();
    ProfileTest::TearDown();
  }

  // Stores a card and reloads the list, as a sync would.
  Task storeCard(Task task) {
    tasksBox().put(task);
    container.notifier(tasksProvider).reloadTasks();
    return task;
  }
  std::vector<std::string> storedTaskIds() const {
    std::vector<std::string> ids;
    for (const Task& task : tasksBox().values()) ids.push_back(task.id());
    return ids;
  }

  void show() {
    window.show();
    QApplication::setActiveWindow(&window);
    // The pointer stays where the last test left it; nothing starts out hovered.
    QTest::mouseMove(&window, QPoint(window.width() - 1, window.height() - 1));
    QApplication::processEvents();
  }
  void settle() {
    QApplication::processEvents();
    finishAnimations(window);
    QApplication::processEvents();
  }
  // Moves the pointer over the widget. Offscreen windows of earlier tests can leave Qt's idea
  // of the window under the pointer behind, so the enter is sent by hand when it did not come.
  template <class W>
  void pointerEnters(W* widget) {
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    QTest::mouseMove(widget, centre);
    QApplication::processEvents();
    if (!widget->isHovered()) {
      QEnterEvent enter(centre, widget->mapTo(&window, centre), widget->mapToGlobal(centre));
      QApplication::sendEvent(widget, &enter);
    }
  }
  template <class W>
  void pointerLeaves(W* widget) {
    QTest::mouseMove(&window, QPoint(window.width() - 1, window.height() - 1));
    QApplication::processEvents();
    if (widget->isHovered()) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(widget, &leave);
    }
  }
  template <class D>
  D* openDialog() const {
    return window.findChild<D*>();
  }
  void closeDialogs() {
    for (BlurredDialogRoute* route : window.findChildren<BlurredDialogRoute*>()) delete route;
  }

  LinkedContainer container;
  QWidget window;
};

// Pixel helpers of the look tests.
inline QImage grabImage(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace velmora::testing
