/*
 * Drives the search field in a real window with simulated keys and clicks, and checks the panel it
 * opens, the state it changes and the actions it calls. The fixture replaces the field's actions
 * with lambdas that write to a log, so a test can compare the order of space switches and route
 * changes. Panel, dialogs and focus change through posted events, which is why the helpers let the
 * event loop settle after input. Two brainstorms in two spaces serve as the records to find.
 */
#include "app/library/search/views/search_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/data/providers/selection_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/search/recent_items_notifier.h"
#include "app/library/search/views/search_panel_rows.h"
#include "app/library/search/views/search_results_panel.h"
#include "app/model/settings/app_settings_notifier.h"
#include "app/model/shortcuts/shortcut_binding.h"
#include "app/theme/theme_preset.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/plain_dialog_route.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

class SearchFieldTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    testing::useBundledTheme();
    spacesBox().put(Space({.id = "team", .name = "Team", .createdAt = DateTime::now(), .members = {}}));
    // addBrainstorm files the record under the space selected at that moment, so the order of
    // these calls matters: Roadmap goes to the first space and Team plan to "team". Selecting
    // "personal" last makes Team plan a hit of another space for the tests below.
    roadmap = container->notifier(brainstormsProvider).addBrainstorm("Roadmap")->id();
    container->notifier(currentSpaceIdProvider).selectSpace("team");
    teamPlan = container->notifier(brainstormsProvider).addBrainstorm("Team plan")->id();
    container->notifier(currentSpaceIdProvider).selectSpace("personal");

    window = std::make_unique<QWidget>();
    window->resize(640, 480);
    SearchField::Actions actions;
    // The log entry records which brainstorm is selected at the time of the call, so a selection
    // made before the space switch would show up in it. The field continues with the hit through
    // done, so it has to be called after the space has changed.
    actions.selectSpace = [this](const std::string& spaceId, std::function<void()> done) {
      log.push_back("space " + spaceId + " selected " + container->read(selectedBrainstormIdProvider).value_or("none"));
      container->notifier(currentSpaceIdProvider).selectSpace(spaceId);
      done();
    };
    actions.goToRoute = [this](const QString& location) { log.push_back("route " + location.toStdString()); };
    actions.openNewBoardDialog = [this](QWidget*, const std::string& name) { log.push_back("board dialog " + name); };
    field = new SearchField(*container, actions, window.get());
    field->setGeometry(20, 10, 400, 34);
    below = new QPushButton(QStringLiteral("Beneath"), window.get());
    below->setGeometry(460, 300, 120, 30);
    window->show();
    // Keyboard focus belongs to the active window; without this the hasFocus checks could fail
    // although the field asked for the focus.
    QApplication::setActiveWindow(window.get());
    settle();
  }
  // The field holds a reference to the container, so the window and its deferred deletions have to
  // go first, then the container, and the profile under both of them last.
  void TearDown() override {
    window.reset();
    settle();
    container.reset();
    ProfileTest::TearDown();
  }
  // processEvents alone does not carry out deleteLater calls made outside a running event loop, so
  // those are sent explicitly. Otherwise closed panels and dialogs would still exist when a test
  // looks for them.
  static void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void type(const QString& text) {
    QTest::keyClicks(field->lineEdit(), text);
    settle();
  }
  void key(Qt::Key k) {
    QTest::keyClick(field->lineEdit(), k);
    settle();
  }
  // Rows that are not search results, such as the offers to create something, are left out, so the
  // size of the list is the number of hits. It needs an open panel, since panel() is null while
  // the panel is closed.
  std::vector<SearchHit> hitsShown() {
    std::vector<SearchHit> hits;
    for (SearchPanelRow* row : field->panel()->rows()) {
      if (auto* result = qobject_cast<SearchResultRow*>(row)) hits.push_back(result->hit());
    }
    return hits;
  }
  // A closed dialog can remain a child of the window until it is deleted, so visibility decides
  // and not mere presence.
  LibraryDialog* shownDialog() const {
    for (LibraryDialog* dialog : window->findChildren<LibraryDialog*>()) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  std::unique_ptr<StateContainer> container = std::make_unique<StateContainer>();
  std::unique_ptr<QWidget> window;
  // The window owns both widgets through Qt's parent link; the pointers are invalid once the
  // window is reset.
  SearchField* field = nullptr;
  QPushButton* below = nullptr;
  std::vector<std::string> log;
  std::string roadmap, teamPlan;
};

// A pasted query of any length is quoted on one line that stays inside the panel and the window.
TEST_F(SearchFieldTest, ALongQueryIsQuotedOnOneLineInsideTheWindow) {
  // The provider holds a counter, and a change of its value is the request to open. Adding one
  // makes every request a change, where setting a fixed value twice would not.
  container->notifier(searchOpenRequestProvider).update([](int n) { return n + 1; });
  settle();
  // No record here has a "q" in its name, so this short query gives the same kind of "nothing
  // named" panel as the long one and serves as the reference for its size.
  type(QStringLiteral("q"));
  ASSERT_NE(field->panel(), nullptr);
  const QSize shortQuery = field->panel()->size();

  field->lineEdit()->setText(QString(20'000, u'q') + QStringLiteral("\nzzz"));
  settle();
  ASSERT_NE(field->panel(), nullptr);
  const QString message = field->panel()->message();
  EXPECT_TRUE(message.startsWith(QStringLiteral("Nothing named \u201Cqqq"))) << message.left(40).toStdString();
  EXPECT_LE(message.size(), 240);
  EXPECT_FALSE(message.contains(u'\n'));
  EXPECT_EQ(field->panel()->size(), shortQuery);
  // The panel's right edge is translated into window coordinates before it is compared with the
  // window's width.
  EXPECT_LE(field->panel()->mapTo(window.get(), QPoint(field->panel()->width(), 0)).x(), window->width());
}

TEST_F(SearchFieldTest, NothingFoundOffersToCreateABrainstormOrABoard) {
  container->notifier(searchOpenRequestProvider).update([](int n) { return n + 1; });
  settle();
  ASSERT_NE(field->panel(), nullptr);
  EXPECT_TRUE(field->lineEdit()->hasFocus());
  EXPECT_EQ(field->panel()->message(), QStringLiteral("Type to find a file or space."));

  // The leading spaces must vanish both from the quoted message and from the name handed to the
  // dialog.
  type(QStringLiteral("  zzz"));
  EXPECT_EQ(field->panel()->message(), QStringLiteral("Nothing named \u201Czzz\u201D yet."));
  testing::saveScreenshot(*window, QStringLiteral("search_no_match"));
  key(Qt::Key_Up);
  EXPECT_EQ(field->selectedIndex(), 0) << "arrow up at the first row stays";
  // Row 0 offers a brainstorm and opens a LibraryDialog inside the window; row 1, chosen further
  // down, offers a board and goes through the openNewBoardDialog action instead.
  key(Qt::Key_Return);
  EXPECT_EQ(field->panel(), nullptr);
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("zzz"));
  closeDialog(dialog);
  settle();

  // The field has to start empty again after the first choice; leftover text would turn up in the
  // logged board name.
  type(QStringLiteral("zzz"));
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_EQ(field->selectedIndex(), 1) << "arrow down at the last row stays";
  key(Qt::Key_Return);
  EXPECT_THAT(log, ElementsAre("board dialog zzz"));
}

TEST_F(SearchFieldTest, TheKeyHintSaysTheBindingInForceInTheThemeInForce) {
  EXPECT_EQ(field->keyHint()->text(), QStringLiteral("Ctrl+K"));
  // No settle() follows the change: the hint has to be updated by the time the setter returns.
  container->notifier(appSettingsProvider).setShortcut("global.search", *decodeBinding("ctrl+shift|458767|L|108"));
  EXPECT_EQ(field->keyHint()->text(), QStringLiteral("Ctrl+Shift+L"));

  // Another profile's theme: the chip takes its colours, not the ones it was made with.
  const QString before = field->keyHint()->styleSheet();
  container->notifier(appSettingsProvider).setTheme(presetPalette("nord", true));
  // Read after the switch, so the expected colour is the one the palette provider gives now.
  const ThemePreset& now = container->read(paletteProvider).preset;
  EXPECT_NE(field->keyHint()->styleSheet(), before);
  EXPECT_TRUE(field->keyHint()->styleSheet().contains(now.raisedStrong.name()));
}

// The field lies at y 10 and is 34 high, so the panel's top is expected at 10 + 34 + 6 = 50. The
// first Escape must leave the panel open with the text gone; the second closes it and gives up the
// focus.
TEST_F(SearchFieldTest, EscapeClearsTheTextThenClosesThePanel) {
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  type(QStringLiteral("road"));
  ASSERT_EQ(hitsShown().size(), 1u);
  // Under the field, 6 px below it and as wide, tall enough for the row and the key hints.
  EXPECT_EQ(field->panel()->geometry().topLeft(), QPoint(20, 50));
  EXPECT_EQ(field->panel()->width(), 400);
  EXPECT_GE(field->panel()->height(), 42 + 30);
  testing::saveScreenshot(*window, QStringLiteral("search_hits"));

  key(Qt::Key_Escape);
  EXPECT_EQ(field->lineEdit()->text(), QString());
  ASSERT_NE(field->panel(), nullptr);
  key(Qt::Key_Escape);
  EXPECT_EQ(field->panel(), nullptr);
  EXPECT_FALSE(field->lineEdit()->hasFocus());
}

// A page under the field that takes the keyboard, as the week plan and the canvas do.
class KeyedPage : public QWidget {
 public:
  // A plain QWidget has no focus policy; this one accepts the focus by click and by Tab.
  explicit KeyedPage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST_F(SearchFieldTest, ClosingTheFieldGivesTheKeyboardBackToThePageUnderIt) {
  auto* page = new KeyedPage(window.get());
  page->setGeometry(20, 100, 300, 150);
  page->show();
  page->setFocus();
  settle();
  // Opened by its shortcut, closed by Escape.
  container->notifier(searchOpenRequestProvider).update([](int count) { return count + 1; });
  settle();
  ASSERT_TRUE(field->lineEdit()->hasFocus());
  key(Qt::Key_Escape);
  EXPECT_EQ(field->panel(), nullptr);
  EXPECT_TRUE(page->hasFocus());
  // The key goes to the window and not to the page, so Qt has to route it to whichever widget has
  // the focus. The check uses Contains because the page may also record the modifier key itself.
  QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ShiftModifier);
  EXPECT_THAT(page->keys, ::testing::Contains(static_cast<int>(Qt::Key_A)));

  // Opened by a click after the page went away: the enclosing view that takes the focus.
  delete page;
  // The window has no focus policy by default, so it needs one to be a candidate for the focus now
  // that the page is gone.
  window->setFocusPolicy(Qt::StrongFocus);
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(field->lineEdit()->hasFocus());
  key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), window.get());
}

TEST_F(SearchFieldTest, AHitOfAnotherSpaceSwitchesTheSpaceFirst) {
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  type(QStringLiteral("plan"));
  ASSERT_EQ(hitsShown().size(), 1u);
  key(Qt::Key_Return);

  // "none" shows that the hit was not yet selected when the space changed; the route follows once
  // done has run. Selecting first would aim at a brainstorm outside the current space.
  EXPECT_THAT(log, ElementsAre("space team selected none", "route /brainstorm"));
  EXPECT_EQ(container->read(currentSpaceIdProvider), "team");
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), teamPlan);
  EXPECT_EQ(container->read(sidebarAreaProvider), SidebarArea::brainstorm);
  EXPECT_THAT(container->read(recentItemsProvider), ElementsAre(RecentItem{teamPlan, HitKind::brainstorm}));
}

TEST_F(SearchFieldTest, ABoardFolderHitStillOpensTheBrainstormArea) {
  // The folder starts out collapsed and the sidebar on the boards area, so both the unfolding and
  // the move to the brainstorm area are visible as changes. It is created in the current space,
  // hence no space entry in the log.
  const std::string folder = container->notifier(foldersProvider).addFolder("Boards", "board")->id();
  container->notifier(collapsedFoldersProvider).toggleFolderCollapsed(folder);
  container->notifier(sidebarAreaProvider).set(SidebarArea::boards);
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  type(QStringLiteral("boards"));
  ASSERT_EQ(hitsShown().size(), 1u);
  EXPECT_EQ(hitsShown()[0].kind, HitKind::folder);
  key(Qt::Key_Return);

  EXPECT_FALSE(container->notifier(collapsedFoldersProvider).isCollapsed(folder));
  EXPECT_EQ(container->read(sidebarAreaProvider), SidebarArea::brainstorm);
  EXPECT_TRUE(container->read(sidebarOpenProvider));
  EXPECT_THAT(log, ElementsAre("route /brainstorm"));
  EXPECT_TRUE(container->read(recentItemsProvider).empty()) << "folders are not recent items";
}

TEST_F(SearchFieldTest, EmptyFieldShowsRecentItemsAndEnterOpensTheSelectedOne) {
  // Team plan is added last and therefore comes first; one step down from the preselected row 0
  // reaches Roadmap, which is in the current space and needs no switch.
  container->notifier(recentItemsProvider).addRecentItem(HitKind::brainstorm, roadmap);
  container->notifier(recentItemsProvider).addRecentItem(HitKind::brainstorm, teamPlan);
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  settle();
  ASSERT_EQ(hitsShown().size(), 2u);
  EXPECT_EQ(hitsShown()[0].id, teamPlan);
  EXPECT_EQ(SearchResultRow::subtitleOf(hitsShown()[0]), QStringLiteral("Brainstorm \u00B7 Team"));
  testing::saveScreenshot(*window, QStringLiteral("search_recent"));

  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), roadmap);
  EXPECT_THAT(log, ElementsAre("route /brainstorm"));
}

TEST_F(SearchFieldTest, APressOutsideClosesThePanelAndStillReachesItsTarget) {
  int clicks = 0;
  QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  ASSERT_NE(field->panel(), nullptr);
  // The press has to do two things at once: close the panel and arrive at the button as an
  // ordinary click. A panel that swallowed it would leave the counter at 0.
  QTest::mouseClick(below, Qt::LeftButton);
  settle();
  EXPECT_EQ(field->panel(), nullptr);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace velmora
