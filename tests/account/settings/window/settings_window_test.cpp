// The settings dialog and the route page over a real temporary data folder, with the sign-in
// controller signed in offline, as the program runs them.
#include "app/account/settings/window/views/settings_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/account/settings/appearance/views/appearance_settings_page.h"
#include "app/ui/settings/views/settings_close_button.h"
#include "app/ui/settings/views/settings_page.h"
#include "app/ui/settings/views/settings_scope.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/account/settings/window/views/settings_route_page.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/account/settings/window/views/settings_window_box.h"
#include "app/shortcuts/views/shortcuts_page.h"
#include "tests/shell/frame/shell_fixture.h"

namespace velmora {
namespace {

// Opens the dialog over a plain window in place of the frame. The stored session has to exist
// before authController starts, since the controller signs in from it, and the window must be
// active for the cases that look at the focus.
class SettingsWindowTest : public testing::ShellTest {
 protected:
  SettingsWindowTest() {
    storeConfirmedSession();
    authController(container);
    EXPECT_TRUE(QTest::qWaitFor([this] { return status() == AuthStatus::signedIn; }, 5000));
    window.resize(1280, 720);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  AuthStatus status() { return container.read(authStateProvider).status; }

  // The guarded pointer turns null if the dialog is deleted while events are processed, so the
  // caller gets null and not a dangling address.
  SettingsDialog* open() {
    QPointer<SettingsDialog> dialog = openSettingsDialog(&window, container);
    QCoreApplication::processEvents();
    return dialog;
  }
  // Closing may hide the dialog first and delete it later, so either state counts as closed.
  static void waitClosed(const QPointer<SettingsDialog>& dialog) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
  }
  static void choose(SettingsDialog& dialog, SettingsSection section) {
    QTest::mouseClick(dialog.view()->navigation()->row(section), Qt::LeftButton);
  }
  // The section pages hold their SettingsPage in different ways: appearance hands it out through
  // page(), others are one themselves, and the rest contain one somewhere below. The result is
  // null when none is found.
  static SettingsPage* shownPage(SettingsView& view) {
    QWidget* page = view.sectionPage();
    if (auto* appearance = qobject_cast<AppearanceSettingsPage*>(page)) return appearance->page();
    if (auto* plain = qobject_cast<SettingsPage*>(page)) return plain;
    return page->findChild<SettingsPage*>();
  }

  QWidget window;
};

TEST_F(SettingsWindowTest, TheBoxIsNinetyPercentOfTheWindowUpToItsLimits) {
  struct Case {
    QSize window;
    QSize box;
  };
  // Width and height are limited separately. 1200x800 would give 1080x720 and is cut to 1000x680,
  // while 1280x720 gives 1152x648, where only the width is cut. The other two stay below both
  // limits.
  for (const Case& c : {Case{{1000, 700}, {900, 630}}, Case{{1200, 800}, {1000, 680}}, Case{{1280, 720}, {1000, 648}},
                        Case{{640, 480}, {576, 432}}}) {
    window.resize(c.window);
    QPointer<SettingsDialog> dialog = open();
    EXPECT_EQ(dialog->size(), c.box) << c.window.width() << "x" << c.window.height();
    EXPECT_EQ(dialog->geometry().center(), window.rect().center());
    dialog->reject();
    waitClosed(dialog);
  }
  // An open dialog follows the window.
  QPointer<SettingsDialog> dialog = open();
  // This time the window changes while the dialog is open, so the box has to be sized and centred
  // anew, not just once at opening.
  window.resize(1000, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->size(), QSize(900, 630));
  EXPECT_EQ(dialog->geometry().center(), window.rect().center());
}

// The dialog is closed on the profile section, after a way through three sections, so a remembered
// choice would show at the second opening.
TEST_F(SettingsWindowTest, EveryOpeningStartsOnAppearanceWhateverWasChosenBefore) {
  QPointer<SettingsDialog> dialog = open();
  EXPECT_EQ(dialog->view()->section(), SettingsSection::appearance);
  EXPECT_TRUE(dialog->view()->navigation()->row(SettingsSection::appearance)->isSelected());
  choose(*dialog, SettingsSection::profile);
  EXPECT_EQ(dialog->view()->section(), SettingsSection::profile);
  EXPECT_FALSE(dialog->view()->navigation()->row(SettingsSection::appearance)->isSelected());
  choose(*dialog, SettingsSection::shortcuts);
  QCoreApplication::processEvents();
  EXPECT_NE(qobject_cast<ShortcutsPage*>(dialog->view()->sectionPage()), nullptr);
  choose(*dialog, SettingsSection::profile);
  // The close button belongs to the section's page, so this also shows that a page other than the
  // first can close the dialog.
  QTest::mouseClick(shownPage(*dialog->view())->closeButton(), Qt::LeftButton);
  waitClosed(dialog);

  dialog = open();
  EXPECT_EQ(dialog->view()->section(), SettingsSection::appearance);
  EXPECT_NE(qobject_cast<AppearanceSettingsPage*>(dialog->view()->sectionPage()), nullptr);
}

TEST_F(SettingsWindowTest, EscWithoutModifiersAndAClickOutsideClose) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool closes;
  };
  for (const Case& c : {Case{Qt::NoModifier, false, true}, Case{Qt::NoModifier, true, true},
                        Case{Qt::ShiftModifier, false, false}, Case{Qt::ControlModifier, false, false}}) {
    QPointer<SettingsDialog> dialog = open();
    ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the content has the focus at once";
    // Built by hand because QTest's key functions offer no way to mark a press as auto-repeated.
    // It goes to the focus widget, as a real key would, and has to find its way up to the dialog
    // from there.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, c.modifiers, QString(), c.autoRepeat);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &esc);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.isNull() || !dialog->isVisible(), c.closes) << int(c.modifiers) << " repeat " << c.autoRepeat;
    // With Shift or Control the dialog stays open, so it is closed here to let the next round
    // start without one.
    if (dialog && dialog->isVisible()) dialog->reject();
    waitClosed(dialog);
  }

  QPointer<SettingsDialog> dialog = open();
  // In a window of 1280x720 the box measures 1000x648 and starts near x 140 and y 36, so the point
  // (10, 10) lies outside it.
  QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(10, 10));
  waitClosed(dialog);
}

TEST_F(SettingsWindowTest, SignOutClosesTheDialogBeforeTheSignInEnds) {
  QPointer<SettingsDialog> dialog = open();
  std::optional<AuthStatus> statusWhenClosed;
  // The status is noted at the very moment the dialog finishes. Asking after the click would only
  // show the end result and not the order.
  QObject::connect(dialog, &QDialog::finished, [&] { statusWhenClosed = status(); });
  QTest::mouseClick(dialog->view()->navigation()->signOutRow(), Qt::LeftButton);
  EXPECT_EQ(statusWhenClosed, AuthStatus::signedIn);
  // No events are processed between the click and this line, so the status has to change within
  // the click.
  EXPECT_EQ(status(), AuthStatus::signedOut) << "started at once, not awaited";
  waitClosed(dialog);
}

TEST_F(SettingsWindowTest, TheRoutePageHasNoCloseAndSignsOutDirectly) {
  SettingsRoutePage page(container);
  page.resize(1200, 700);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // The box keeps 80 pixels free on the left and 24 on the other three sides: a page of 1200x700
  // leaves 1096x652.
  EXPECT_EQ(page.box()->geometry(), QRect(80, 24, 1200 - 80 - 24, 700 - 48));
  EXPECT_EQ(shownPage(*page.view())->closeButton(), nullptr);
  // Esc has nothing to close on a route page and must leave it visible.
  QTest::keyClick(&page, Qt::Key_Escape);
  EXPECT_TRUE(page.isVisible());

  // A page outside any scope, or under one without a close action, has no close button either.
  SettingsPage loose(QStringLiteral("Loose"), QString(), {}, {});
  loose.show();
  EXPECT_EQ(loose.closeButton(), nullptr);

  // There is no dialog to close first here, so the click leads straight to the sign-out and the
  // status is read at once.
  QTest::mouseClick(page.view()->navigation()->signOutRow(), Qt::LeftButton);
  EXPECT_EQ(status(), AuthStatus::signedOut);
}

}  // namespace
}  // namespace velmora
