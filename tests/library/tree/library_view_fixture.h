/*
 * Shows the real library widget in a window for tests and offers helpers that act on it as a user
 * would, through mouse events, menus and dialogs. A test first fills the container, then calls
 * showLibrary, and only then uses the helpers that need the window or the library. Long presses do
 * not wait for a clock: the library hands its callback to the fixture, which keeps it until
 * longPressDrag fires it. Helpers that click settle the event queue before they return, so a test
 * can check the outcome right away.
 */
#pragma once

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "app/library/tree/views/brainstorm_library.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/library/tree/views/library_row_views.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora::testing {

// The library in a shown window over a real profile, with the long presses held back until
// the test lets them fire.
class LibraryViewTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    useBundledTheme();
  }
  // The order matters. Destroying the window deletes the library, its child, which was built on a
  // reference to the container; pending deferred deletions then run while the container still
  // exists. Only after that do the container and finally the profile go.
  void TearDown() override {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    container.reset();
    ProfileTest::TearDown();
  }

  BrainstormLibrary& showLibrary() {
    window = std::make_unique<QWidget>();
    window->resize(280, 520);
    BrainstormLibrary::Callbacks callbacks;
    // Only the latest callback is kept, so a new press replaces one that never fired. The
    // requested delays all stay in pressDelays.
    callbacks.longPressTimer = [this](int delayMs, std::function<void()> fire) {
      pressDelays.push_back(delayMs);
      pendingPress = std::move(fire);
    };
    library = new BrainstormLibrary(*container, callbacks, window.get());
    library->setGeometry(window->rect());
    window->show();
    settle();
    return *library;
  }

  // Objects passed to deleteLater are removed explicitly, since processEvents alone does not
  // reliably do that outside a running event loop.
  static void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // Picks the rows of one view class, in the order the library lists them; other rows fail the
  // cast and are skipped.
  template <class View>
  std::vector<View*> views() const {
    std::vector<View*> found;
    for (LibraryRowView* row : library->rowViews()) {
      if (auto* view = qobject_cast<View*>(row)) found.push_back(view);
    }
    return found;
  }

  // A long-press drag: the press, the long press firing, then moves and the release, which go
  // to the pressed row as the pointer grab delivers them. release false: the drag stays on.
  void longPressDrag(QWidget* from, QWidget* to, QPoint at = QPoint(-1, -1), bool release = true) {
    // A negative x, the default, stands for the centre of the target.
    if (at.x() < 0) at = to->rect().center();
    QTest::mousePress(from, Qt::LeftButton, {}, from->rect().center());
    // The assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(pendingPress) << "no long press started";
    // Taken out and cleared before it runs, because a moved-from function need not be empty and
    // would let the next drag pass the check above without a new press.
    std::function<void()> fire = std::move(pendingPress);
    pendingPress = nullptr;
    fire();
    const QPoint global = to->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, from->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(from, &move);
    if (!release) return;
    QMouseEvent up(QEvent::MouseButtonRelease, from->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(from, &up);
    settle();
  }

  // Null if no popup is open or the popup is not a menu.
  static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  static std::vector<QString> entryTexts(QMenu* menu) {
    std::vector<QString> texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts.push_back(action->text());
    }
    return texts;
  }

  static void choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) {
        // Entries are not widgets, so the click goes to the menu at the entry's position. Settling
        // may delete the menu, hence the immediate return without another look at its actions.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
  }

  // Skips dialogs that are hidden but not deleted yet.
  LibraryDialog* shownDialog() const {
    for (LibraryDialog* dialog : window->findChildren<LibraryDialog*>()) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  static void press(QWidget* dialog, const QString& buttonText) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == buttonText) {
        // The click may close the dialog and delete its buttons, so the loop must not continue
        // after it.
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no button " << buttonText.toStdString();
  }

  // Created with the fixture, so a derived SetUp or a test can add records and overrides before
  // the library is shown.
  std::unique_ptr<StateContainer> container = std::make_unique<StateContainer>();
  std::unique_ptr<QWidget> window;
  // Owned by the window and not by this pointer, which is no longer valid once the window is gone.
  BrainstormLibrary* library = nullptr;
  std::vector<int> pressDelays;
  std::function<void()> pendingPress;
};

}  // namespace velmora::testing
