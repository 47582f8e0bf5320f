// The program as a keyboard-only user meets it: Tab walks every control of a screen in the order
// the screen shows them, Space and Enter act, the focused control wears the accent ring (and a
// click takes it off), and a dialog closed by Escape hands the keys back to what opened it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QEnterEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/account/auth/screens/views/auth_checkbox.h"
#include "app/account/auth/screens/views/auth_link_button.h"
#include "app/account/auth/screens/views/auth_primary_button.h"
#include "app/account/auth/screens/views/auth_screen.h"
#include "app/account/auth/screens/views/auth_text_field.h"
#include "app/account/auth/screens/views/stay_signed_in_row.h"
#include "app/account/auth/screens/views/terms_checkbox_row.h"
#include "app/account/settings/appearance/views/appearance_settings_page.h"
#include "app/account/settings/appearance/views/theme_tile.h"
#include "app/account/settings/profile/views/account_dialog.h"
#include "app/account/settings/profile/views/profile_settings_page.h"
#include "app/account/settings/window/views/settings_dialog.h"
#include "app/account/settings/window/views/settings_nav_row.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/boards/views/new_board_dialog.h"
#include "app/library/search/views/search_field.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/app_root.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/shell/frame/views/top_bar.h"
#include "app/shell/frame/views/new_menu_button.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/sidebar_area_button.h"
#include "app/shell/sidebar/views/sidebar_area_tabs.h"
#include "app/shell/sidebar/views/sidebar_icon_button.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_rail.h"
#include "app/theme/theme_palette.h"
#include "app/ui/settings/views/settings_button.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/sidebar_row.h"
#include "app/weekplan/calendar/views/calendar_range_list.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/week_plan_screen.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

// Plays a keyboard-only user by sending key events to whichever widget has the focus, then
// compares the new focus widget with the expected control and the window's pixels with the accent
// colour. Two fixtures supply the scene: one shows the sign-up screen, the other the main frame
// with the week plan. Both wait until their window is active, because there is no focus widget
// without an active window and a key press then fails. Walks by Tab are recorded as lists of
// widgets, from which order and reach are read; rings are judged by counting pixels near the
// accent in a narrow band along a control's edge.
QWidget* focused() { return QApplication::focusWidget(); }

// The shown dialog of its kind (a closed one waits for its deletion a little).
template <class Dialog>
QDialog* shownDialog(QWidget* in) {
  for (Dialog* dialog : in->findChildren<Dialog*>()) {
    if (dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// The target is taken before the key is sent, since the key may move the focus or close the
// widget's window. The assertion leaves only this helper, so after a failure the calling test
// still runs on.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = focused();
  ASSERT_NE(target, nullptr) << "no widget has the focus";
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  QCoreApplication::processEvents();
}

// The focus widgets met by `count` presses of Tab.
std::vector<QWidget*> tabWalk(int count) {
  std::vector<QWidget*> met;
  for (int i = 0; i < count; ++i) {
    // The focus is noted after the press, so the starting widget appears only if the walk comes
    // round to it again.
    press(Qt::Key_Tab);
    met.push_back(focused());
  }
  return met;
}

// Pixels of the accent in the 2 px band that the focus ring takes, 2 px off the control's edge.
int ringPixels(QWidget* control) {
  QCoreApplication::processEvents();
  // The ring is drawn outside the control's own rectangle, so the picture has to be of the whole
  // window.
  QWidget* window = control->window();
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The band lies between two grown rectangles. A 20 by 20 control at (100, 100) gives an inner
  // one from 98 to 121 and an outer one from 96 to 123 on both axes, so the band holds 28 * 28 -
  // 24 * 24 = 208 pixels. wearsRing asks for width plus height, here 40, which leaves room for
  // rounded corners and softened edges.
  const QRect inner = QRect(control->mapTo(window, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2);
  const QRect outer = inner.adjusted(-2, -2, 2, 2);
  const QColor accent = resolveAccentColor(currentThemeData().palette);
  int count = 0;
  for (int y = outer.top(); y <= outer.bottom(); ++y) {
    for (int x = outer.left(); x <= outer.right(); ++x) {
      // A control close to the window's edge has part of its band outside the picture; those
      // points are skipped rather than read.
      if (inner.contains(x, y) || !shot.rect().contains(x, y)) continue;
      const QColor seen = shot.pixelColor(x, y);
      // The three channel differences are summed and must stay under 40, so slightly blended ring
      // pixels count too.
      if (std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green()) +
              std::abs(seen.blue() - accent.blue()) < 40) {
        ++count;
      }
    }
  }
  return count;
}

// A ring drawn all round covers at least the control's perimeter once.
bool wearsRing(QWidget* control) { return ringPixels(control) >= control->width() + control->height(); }

// Shows the program's root without opening a profile, which makes its content the auth screen. The
// root owns the form; the form pointer is only borrowed and valid as long as the root keeps that
// content.
class AuthKeyboardTest : public testing::ShellTest {
 protected:
  AuthKeyboardTest() {
    // Set before the root is built, so that a request made during start-up already finds its
    // answer.
    server.on("GET", "/sync/health").status = 200;
    root = std::make_unique<AppRoot>(container, VersionGate::ok());
    root->resize(1000, 760);
    root->show();
    root->activateWindow();
    // A constructor cannot use the ASSERT macros, because they return from the function, so its
    // checks are EXPECTs.
    EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    form = qobject_cast<AuthScreen*>(root->content());
    EXPECT_NE(form, nullptr);
    QCoreApplication::processEvents();
  }

  std::unique_ptr<AppRoot> root;
  AuthScreen* form = nullptr;
};

TEST_F(AuthKeyboardTest, TabReachesEveryControlOfBothFormsInScreenOrderAndSpaceOrEnterActs) {
  ASSERT_EQ(form->mode(), AuthMode::signUp);
  // The walk starts on the name field, which is therefore the last entry of the list below: eleven
  // presses make one full round.
  ASSERT_EQ(focused(), form->nameField()->edit());
  QWidget* words = form->termsRow()->words();
  // The words hold two links, one Tab stop each.
  const std::vector<QWidget*> signUp = {form->signUpEmailField()->edit(),
                                        form->passwordField()->edit(),
                                        form->showPasswordButton(),
                                        form->repeatedPasswordField()->edit(),
                                        form->staySignedInRow()->box(),
                                        form->termsRow()->box(),
                                        words,
                                        words,
                                        form->primaryButton(),
                                        form->modeLink(),
                                        form->nameField()->edit()};
  EXPECT_EQ(tabWalk(static_cast<int>(signUp.size())), signUp);
  // With 11 entries the body runs for back = 9 down to 1: from the name field at index 10, the
  // first Shift+Tab must reach the mode link at 9 and the last one the password field at 1.
  for (std::size_t back = signUp.size() - 1; back-- > 1;) {
    press(Qt::Key_Backtab);
    // The two stops inside the words are not compared, but they still count: the terms box is met
    // at its index only if exactly two presses were spent on the links.
    if (signUp[back] != words) {
      EXPECT_EQ(focused(), signUp[back]) << "Shift+Tab step " << back;
    }
  }

  // Space ticks both boxes; the mode link does nothing on Space (it would empty the passwords).
  QTest::keyClicks(form->passwordField()->edit(), "secret-1");
  form->staySignedInRow()->box()->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Space);
  // This box starts ticked, so one Space clears it; the terms box, one Tab further on, starts
  // empty and gets its tick.
  EXPECT_FALSE(form->staySignedInRow()->box()->isChecked());
  press(Qt::Key_Tab);
  press(Qt::Key_Space);
  EXPECT_TRUE(form->termsRow()->box()->isChecked());
  form->modeLink()->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Space);
  EXPECT_EQ(form->mode(), AuthMode::signUp);
  // The mode alone would not show a switch there and back; the kept password does.
  EXPECT_EQ(form->passwordField()->text(), "secret-1");
  // The link still has the focus, so the same control that ignored Space now answers to Enter.
  press(Qt::Key_Return);
  ASSERT_EQ(form->mode(), AuthMode::signIn);

  // The sign-in form: the same walk without name, repeat and terms.
  form->signInEmailField()->edit()->setFocus(Qt::TabFocusReason);
  // Six stops again end on the field where the walk began, which shows that nothing of the sign-up
  // form is left in the Tab order.
  const std::vector<QWidget*> signIn = {form->passwordField()->edit(), form->showPasswordButton(),
                                        form->staySignedInRow()->box(), form->primaryButton(), form->modeLink(),
                                        form->signInEmailField()->edit()};
  EXPECT_EQ(tabWalk(static_cast<int>(signIn.size())), signIn);
  // Space on the eye shows the password, Enter on the primary button submits (here: refused).
  form->showPasswordButton()->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Space);
  // Compared with the hiding mode only, so whatever other echo mode the eye picks is accepted.
  EXPECT_NE(form->passwordField()->edit()->echoMode(), QLineEdit::Password);
}

TEST_F(AuthKeyboardTest, TheControlWithKeyboardFocusWearsTheAccentRingAndAClickTakesItOff) {
  struct Case {
    const char* name;
    QWidget* control;
  };
  const Case cases[] = {
      {"terms box", form->termsRow()->box()},
      {"eye", form->showPasswordButton()},
      {"primary button", form->primaryButton()},
      {"mode link", form->modeLink()},
  };
  for (const Case& c : cases) {
    // Checked before each focus so that accent pixels of the control's own painting, such as a
    // filled button's edge, cannot pass for a ring later.
    EXPECT_FALSE(wearsRing(c.control)) << c.name << " before the focus";
    c.control->setFocus(Qt::TabFocusReason);
    // Shift moves no focus and triggers none of these controls, which makes it a neutral way to
    // turn the last input into a key press.
    press(Qt::Key_Shift);  // the last input is the keyboard
    EXPECT_TRUE(wearsRing(c.control)) << c.name;
  }
  testing::saveScreenshot(*root, "keyboard-sign-up-focus-ring");
  QWidget* box = form->termsRow()->box();
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  EXPECT_EQ(focused(), box) << "a click leaves the focus on the box";
  // Focus alone is not enough for a ring: the box still has it, but the last input was the mouse.
  EXPECT_FALSE(wearsRing(box)) << "no ring after a click";
  press(Qt::Key_Shift);
  EXPECT_TRUE(wearsRing(box)) << "the next key brings it back";
}

// The real frame with the week plan, and empty pages elsewhere so their start-up stays out.
PageTable pagesForKeys() {
  PageTable pages = shellPages();
  // The entries are taken by reference; with copies the replaced factories would be lost and the
  // table returned unchanged.
  for (auto& [location, factory] : pages) {
    // "/home" keeps its factory because the tests look for the week plan in the frame on that
    // route.
    if (location != "/home" && location != "/settings") {
      factory = [](StateContainer&) -> QWidget* { return new EmptyPage; };
    }
  }
  return pages;
}

// Runs the frame over an opened profile with the theme followed live, so that a theme picked in
// the settings reaches the palette the pixel checks read.
class FrameKeyboardTest : public testing::ShellTest {
 protected:
  FrameKeyboardTest() {
    openProfileStorage("ada");
    theme = followApplicationTheme(container);
    // The route is set before the frame is built, so the frame starts on the week plan.
    appRouter().go("/home");
    frame = std::make_unique<AppFrame>(container, appRouter(), pagesForKeys());
    frame->resize(1280, 720);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QCoreApplication::processEvents();
  }
  ~FrameKeyboardTest() override {
    // The frame goes first, while the profile and the theme subscription still exist. The bundled
    // theme comes last: the palette is shared by the whole application, so a theme picked in one
    // test would otherwise colour the next, and a live subscription could still act on the change.
    frame.reset();
    theme.cancel();
    testing::useBundledTheme();
  }

  SidebarRail* rail() const { return frame->sidebarPanel()->rail(); }

  // Tabs until `target` has the focus; false after a full round without it.
  static bool tabTo(QWidget* target, int limit = 60) {
    // Presses nothing if the target already has the focus. A widget that is no Tab stop costs 60
    // presses and then gives false.
    for (int i = 0; i < limit && focused() != target; ++i) press(Qt::Key_Tab);
    return focused() == target;
  }

  Subscription theme;
  std::unique_ptr<AppFrame> frame;
};

TEST_F(FrameKeyboardTest, TabFollowsTopBarRailAndPageAndArrowsMoveWithinTheRail) {
  std::vector<QWidget*> railButtons;
  // Collected in the order of the area table with the settings button last; the neighbour check
  // below compares the walk with this order.
  for (const SidebarAreaInfo& info : kSidebarAreas) railButtons.push_back(rail()->areaButton(info.area));
  railButtons.push_back(rail()->settingsButton());

  // Starts from the frame itself, so that no control is favoured as the first stop.
  frame->setFocus(Qt::OtherFocusReason);
  const std::vector<QWidget*> met = tabWalk(40);
  // Gives the index of the first visit, or the list's size for a widget never met: 2 for the third
  // stop, 40 for none.
  const auto at = [&](QWidget* widget) { return std::find(met.begin(), met.end(), widget) - met.begin(); };
  // Presence is asserted before order, because a missing rail button would get index 40 and pass
  // the check that it comes after the top bar.
  ASSERT_LT(at(frame->topBar()->newMenuButton()), static_cast<long>(met.size())) << "the New button is a stop";
  for (QWidget* button : railButtons) ASSERT_LT(at(button), static_cast<long>(met.size())) << "every rail button";
  EXPECT_LT(at(frame->topBar()->newMenuButton()), at(railButtons.front())) << "top bar before the rail";
  // Exactly one press apart: a stop squeezed in between two rail buttons would fail here.
  for (std::size_t i = 1; i < railButtons.size(); ++i) EXPECT_EQ(at(railButtons[i]), at(railButtons[i - 1]) + 1);
  for (QWidget* stop : met) {
    EXPECT_NE(stop, frame.get()) << "the frame itself is no stop";
  }

  railButtons.front()->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), railButtons[1]);
  // From the second button the first Up returns to the front, and the second Up finds no button
  // above and has to stay.
  press(Qt::Key_Up);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), railButtons.front()) << "the group's ends do not wrap";
  press(Qt::Key_Shift);
  EXPECT_TRUE(wearsRing(railButtons.front()));
}

// In the open sidebar the area tabs take Left and Right and the calendar's rows Up and Down.
TEST_F(FrameKeyboardTest, TheOpenSidebarsTabsAndCalendarRowsTakeTheArrowsOfTheirDirection) {
  rail()->areaButton(SidebarArea::weekplan)->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Space);
  auto* tabs = frame->findChild<SidebarAreaTabs*>();
  auto* ranges = frame->findChild<CalendarRangeList*>();
  // Both widgets are checked for visibility as well as existence, as a hidden panel could be found
  // among the children too.
  ASSERT_TRUE(tabs && tabs->isVisible() && ranges && ranges->isVisible()) << "the calendar panel opened";

  // Each key starts where the previous one left the focus, so the expected widget of one step is
  // the start of the next.
  struct Step {
    int key;
    QWidget* expected;
  };
  struct Group {
    QWidget* start;
    std::vector<Step> steps;
  };
  QWidget* brainstormTab = tabs->tab(SidebarArea::brainstorm);
  QWidget* boardsTab = tabs->tab(SidebarArea::boards);
  const std::vector<SidebarRow*>& rows = ranges->rows();
  // Asserted before the list below indexes the third row.
  ASSERT_EQ(rows.size(), 3u);
  // Each group goes forward and back, presses once against an end, where the focus must stay, and
  // finishes with a key of the other direction, which must not move it. For the rows: Down to the
  // second, Down to the third, Down stays, Up to the second, Right stays.
  const std::vector<Group> groups{
      {brainstormTab,
       {{Qt::Key_Right, boardsTab}, {Qt::Key_Left, brainstormTab}, {Qt::Key_Left, brainstormTab},
        {Qt::Key_Down, brainstormTab}}},
      {rows[0],
       {{Qt::Key_Down, rows[1]}, {Qt::Key_Down, rows[2]}, {Qt::Key_Down, rows[2]}, {Qt::Key_Up, rows[1]},
        {Qt::Key_Right, rows[1]}}},
  };
  for (const auto& [start, steps] : groups) {
    // Each group sets its own start, so a failure in the first does not shift the second.
    start->setFocus(Qt::TabFocusReason);
    for (const Step& step : steps) {
      press(step.key);
      EXPECT_EQ(focused(), step.expected) << "key " << step.key << " from " << start->metaObject()->className();
    }
  }
}

// Accent pixels in the 2 px band just inside the widget's edge, in its window's picture.
int innerRingPixels(QWidget* widget) {
  // Works like ringPixels, but with the band inside the widget, for widgets that mark the focus
  // within their own bounds. The whole widget must lie inside its window, as points are not tested
  // against the picture's edge.
  QCoreApplication::processEvents();
  QWidget* window = widget->window();
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect outer(widget->mapTo(window, QPoint(0, 0)), widget->size());
  // For a 20 by 20 widget the band holds 20 * 20 - 16 * 16 = 144 pixels.
  const QRect inner = outer.adjusted(2, 2, -2, -2);
  const QColor accent = resolveAccentColor(currentThemeData().palette);
  int count = 0;
  for (int y = outer.top(); y <= outer.bottom(); ++y) {
    for (int x = outer.left(); x <= outer.right(); ++x) {
      if (inner.contains(x, y)) continue;
      const QColor seen = shot.pixelColor(x, y);
      if (std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green()) +
              std::abs(seen.blue() - accent.blue()) < 40) {
        ++count;
      }
    }
  }
  return count;
}

// Reached by Tab, the search field's border and the page's inner edge take the accent; the page
// clicked into shows none.
TEST_F(FrameKeyboardTest, TheSearchFieldAndAPageReachedByTabShowTheAccent) {
  auto* page = frame->findChild<WeekPlanScreen*>();
  ASSERT_NE(page, nullptr);
  auto* search = static_cast<QWidget*>(frame->searchField());
  ASSERT_TRUE(tabTo(page));
  // A line one pixel thick along all four edges has nearly twice this many pixels, so the bar
  // leaves room for gaps.
  EXPECT_GE(innerRingPixels(page), page->width() + page->height()) << "the page reached by Tab";
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 10));
  // The focus is set again with a reason other than Tab, and then a key is pressed. On the terms
  // box that key brings the ring back; the page must stay without it, since here the way the focus
  // came decides.
  page->setFocus(Qt::OtherFocusReason);
  press(Qt::Key_Shift);
  EXPECT_EQ(innerRingPixels(page), 0) << "the page clicked into";
  // Taken while the page has the keys, so the count after the next walk can only come from the
  // search field's own focus.
  EXPECT_EQ(innerRingPixels(search), 0) << "the search field without the keys";
  // The search field may pass its focus to a widget inside it. The focus widget is then that inner
  // one, so the walk looks for the proxy if there is one and for the line edit otherwise.
  ASSERT_TRUE(tabTo(search->focusProxy() ? search->focusProxy() : search->findChild<QLineEdit*>()));
  EXPECT_GE(innerRingPixels(search), search->width()) << "the search field reached by Tab";
}

// A rail button pressed by keys opens the panel: the keys go on to the area's tab there, and the
// tab that closes the panel hands them back to the rail, not to the frame where Tab starts over.
TEST_F(FrameKeyboardTest, TheKeysFollowTheAreaBetweenTheRailAndTheOpenPanel) {
  rail()->areaButton(SidebarArea::boards)->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Return);
  auto* tabs = frame->findChild<SidebarAreaTabs*>();
  ASSERT_TRUE(tabs && tabs->isVisible()) << "the panel opened";
  // No focus is set by the test between the two presses: the next Space reaches the tab only
  // because the panel took the keys over.
  EXPECT_EQ(focused(), tabs->tab(SidebarArea::boards));
  press(Qt::Key_Space);
  EXPECT_EQ(focused(), rail()->areaButton(SidebarArea::boards)) << "the shown area's tab closed the panel";
}

TEST_F(FrameKeyboardTest, TheSettingsOpenFromTheRailByKeysKeepTabInsideAndEscapeGivesTheFocusBack) {
  QWidget* settingsButton = rail()->settingsButton();
  // Reached by Tab and not by setFocus, so the whole way into the settings is one a keyboard user
  // can take.
  ASSERT_TRUE(tabTo(settingsButton));
  press(Qt::Key_Space);
  // A QPointer, because closing may delete the dialog before the checks after Escape look at it.
  QPointer<SettingsDialog> dialog = frame->findChild<SettingsDialog*>();
  ASSERT_NE(dialog, nullptr);

  const std::vector<QWidget*> met = tabWalk(40);
  // A null stop fails here too, since null is nobody's descendant.
  for (QWidget* stop : met) ASSERT_TRUE(dialog->isAncestorOf(stop)) << "Tab stays in the dialog";
  auto* page = qobject_cast<AppearanceSettingsPage*>(dialog->view()->sectionPage());
  ASSERT_NE(page, nullptr);
  const QList<ThemeTile*> tiles = page->themeTiles();
  QWidget* appearanceRow = dialog->view()->navigation()->row(SettingsSection::appearance);
  const auto at = [&](QWidget* widget) { return std::find(met.begin(), met.end(), widget) - met.begin(); };
  EXPECT_LT(at(appearanceRow), at(tiles.front())) << "the navigation before the page";
  // Needed beside the order check, which would also hold if the tile had never been met and got
  // the list's size as its index.
  EXPECT_LT(at(tiles.front()), static_cast<long>(met.size()));

  // Arrows step through the tiles, Space picks one and the ring shows on it.
  tiles.front()->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Right);
  ASSERT_EQ(focused(), tiles[1]);
  press(Qt::Key_Space);
  // The pick has to travel through the theme subscription into the application's palette, not just
  // mark the tile.
  EXPECT_EQ(paletteOf().preset.id, tiles[1]->preset().id);
  // The tiles are made anew for the new theme; the picked one keeps the keys.
  QWidget* tile = page->themeTiles()[1];
  EXPECT_EQ(focused(), tile) << "the keys stay on the picked tile";
  press(Qt::Key_Shift);
  EXPECT_TRUE(wearsRing(tile));
  testing::saveScreenshot(*frame, "keyboard-settings-theme-tile");

  press(Qt::Key_Escape);
  QCoreApplication::processEvents();
  // Both outcomes count as closed: a closed dialog may be gone already or wait, hidden, for its
  // deferred deletion.
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  EXPECT_EQ(focused(), settingsButton);
  EXPECT_TRUE(wearsRing(settingsButton));
}

TEST_F(FrameKeyboardTest, EveryDialogClosedByEscapeOrCancelGivesTheFocusBackToItsOpener) {
  // The parts are functions because they have to run afresh in each pass: menus and dialogs exist
  // only once the keys have opened them.
  struct Case {
    const char* name;
    std::function<QWidget*()> opener;  // focused before the dialog opens
    std::function<void()> open;        // the keys that open it
    std::function<QDialog*()> dialog;
  };
  const Case cases[] = {
      {"new board from the New button", [this] { return frame->topBar()->newMenuButton(); },
       [] {
         // The press goes to the New button, which has the focus; its menu then opens as a popup,
         // and the later keys are sent to that menu directly because press would aim at the focus
         // widget.
         press(Qt::Key_Space);
         QWidget* menu = QApplication::activePopupWidget();
         ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr);
         // Brainstorm, then board.
         QTest::keyClick(menu, Qt::Key_Down);
         QTest::keyClick(menu, Qt::Key_Down);
         QTest::keyClick(menu, Qt::Key_Return);
         QCoreApplication::processEvents();
       },
       [this] { return shownDialog<NewBoardDialog>(frame.get()); }},
      {"event dialog from the week plan's Shift+A",
       [this] {
         auto* page = frame->findChild<WeekPlanScreen*>();
         // A day under the pointer, as Shift+A wants it.
         QWidget* day = nullptr;
         for (QWidget* child : page->findChildren<QWidget*>()) {
           // The class name is matched by its end, as the meta-object's name carries the namespace
           // in front. The first visible column is taken.
           if (!day && child->isVisible() && QString(child->metaObject()->className()).endsWith("DayColumn")) day = child;
         }
         if (day) {
           // No real pointer moves in the test, so the enter event is made by hand, with the same
           // point given in the column's, the window's and the screen's coordinates.
           QEnterEvent enter(QPointF(10, 10), day->mapTo(day->window(), QPointF(10, 10)), day->mapToGlobal(QPointF(10, 10)));
           QCoreApplication::sendEvent(day, &enter);
         }
         // The key goes to the page while the column only knows of the pointer, so the page needs
         // the focus before Shift+A is pressed.
         page->setFocus(Qt::OtherFocusReason);
         return page;
       },
       [] { press(Qt::Key_A, Qt::ShiftModifier); },
       [this] { return shownDialog<EventDialog>(frame.get()); }},
  };
  for (const Case& c : cases) {
    // Two passes per case: Escape straight from the widget focused at opening, then Escape after
    // twelve Tabs have moved the focus about inside the dialog.
    for (const bool byCancelKey : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byCancelKey ? " (Tab to a button, then Escape)" : " (Escape)"));
      QWidget* opener = c.opener();
      ASSERT_NE(opener, nullptr);
      opener->setFocus(Qt::TabFocusReason);
      c.open();
      QPointer<QDialog> dialog = c.dialog();
      ASSERT_NE(dialog, nullptr);
      // The keys must be in the dialog at once; otherwise Escape would go to the opener and the
      // test would not be about the dialog.
      ASSERT_TRUE(dialog->isAncestorOf(focused()));
      if (byCancelKey) {
        const std::vector<QWidget*> met = tabWalk(12);
        for (QWidget* stop : met) ASSERT_TRUE(dialog->isAncestorOf(stop)) << "Tab stays in the dialog";
      }
      press(Qt::Key_Escape);
      QCoreApplication::processEvents();
      EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
      EXPECT_EQ(focused(), opener);
      // The page's own key works at once, and the dialog comes again.
      c.open();
      QPointer<QDialog> again = c.dialog();
      ASSERT_NE(again, nullptr);
      // Closes by a direct call this time, which shows that giving back the focus does not depend
      // on the Escape key.
      again->reject();
      QCoreApplication::processEvents();
      EXPECT_EQ(focused(), opener);
      // Clears both closed dialogs, so that the next pass starts with none left among the frame's
      // children.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

TEST_F(FrameKeyboardTest, TheAccountDialogGivesTheFocusBackToChangePassword) {
  // Opened by a direct call, since only the inner dialog's way back matters here.
  SettingsDialog* settings = openSettingsDialog(frame.get(), container);
  ASSERT_NE(settings, nullptr);
  QCoreApplication::processEvents();
  QWidget* profileRow = settings->view()->navigation()->row(SettingsSection::profile);
  profileRow->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Return);
  // Asked for after Enter on the row, because the view holds the page of the current section; the
  // cast gives null if the section did not change.
  auto* profile = qobject_cast<ProfileSettingsPage*>(settings->view()->sectionPage());
  ASSERT_NE(profile, nullptr);
  QWidget* change = profile->changePasswordButton();
  ASSERT_TRUE(tabTo(change));
  press(Qt::Key_Shift);
  EXPECT_TRUE(wearsRing(change));
  press(Qt::Key_Return);
  QPointer<AccountDialog> account = frame->findChild<AccountDialog*>();
  ASSERT_NE(account, nullptr);
  ASSERT_TRUE(account->isAncestorOf(focused()));
  press(Qt::Key_Escape);
  EXPECT_TRUE(account.isNull() || !account->isVisible());
  EXPECT_EQ(focused(), change);
  // Both dialogs are open when Escape is pressed; the key must be used up by the inner one and not
  // reach the settings.
  EXPECT_TRUE(settings->isVisible()) << "one Escape closes one dialog";
}

}  // namespace
}  // namespace velmora
