// The sidebar in the frame over a real profile: opening, switching and closing by its buttons,
// what it highlights, choosing items, the search text's life, the scrim over the page, and
// the box's sizes with pictures of each look.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidgetAction>

#include <variant>

#include "app/model/boards/board_list_notifier.h"
#include "tests/support/temp_data_folder.h"
#include "app/ui/widgets/toast.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/library/tree/views/library_transfer_actions.h"
#include "app/library/transfer/import_reading.h"
#include "app/library/transfer/brainstorm_export.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/boards_sidebar_list.h"
#include "app/shell/sidebar/views/sidebar_area_button.h"
#include "app/shell/sidebar/views/sidebar_area_tabs.h"
#include "app/shell/sidebar/views/sidebar_layer_fade.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_panel_content.h"
#include "app/shell/sidebar/views/sidebar_rail.h"
#include "app/shell/sidebar/views/sidebar_search_field.h"
#include "app/shell/sidebar/views/sidebar_settings_entry.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/resting_tooltip.h"
#include "app/ui/widgets/sidebar_row.h"
#include "app/model/weekplan/calendar/pending_calendar_zoom.h"
#include "app/weekplan/calendar/views/calendar_range_list.h"
#include "tests/shell/sidebar/sidebar_fixture.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// The helpers that go through frame need showFrame() to have run first, since frame is null until
// then. They look the widgets up anew on each call, so a widget that has been replaced is not held
// on to. isOpen() and area() read the container instead, which lets a test check the state apart
// from what the widgets show.
class SidebarFrameTest : public testing::SidebarTest {
 protected:
  SidebarPanel* panel() const { return frame->sidebarPanel(); }
  SidebarPanelContent* content() const { return panel()->content(); }
  SidebarAreaButton* railButton(SidebarArea area) const { return panel()->rail()->areaButton(area); }
  SidebarAreaButton* tab(SidebarArea area) const { return content()->tabs()->tab(area); }
  bool isOpen() { return container.read(sidebarOpenProvider); }
  SidebarArea area() { return container.read(sidebarAreaProvider); }

  // Reads the label each row was given, not shownLabel(), so a name that is cut short on screen
  // still compares in full.
  static std::vector<QString> labels(const std::vector<SidebarRow*>& rows) {
    std::vector<QString> shown;
    for (SidebarRow* row : rows) shown.push_back(row->content().label);
    return shown;
  }
};

// The import's summary outlives the sidebar that started it: the imported brainstorm opens and
// the panel closes, and the message stays over the page for its four seconds.
TEST_F(SidebarFrameTest, AnImportSummaryStaysOverTheOpenedBrainstormForItsFourSeconds) {
  // The import needs a genuine file to read, so a brainstorm with one node is made and exported
  // first.
  const Brainstorm walk = *container.notifier(brainstormsProvider).addBrainstorm("Marktplan");
  container.notifier(nodesProvider).addNode(0, "Stand", walk.id(), 10, 20);
  const std::string file = dataFolder.file("marktplan");
  testing::AnsweredFileChooser& chooser = testing::answerFileDialogs(container);
  // Answers the save dialog with a fixed path. The lambda holds file by reference, so file has to
  // outlive the export. The import below uses the path the export returns, not this one.
  chooser.saveFile = [&](const std::string&, const std::string&) { return std::optional<std::string>(file); };
  const std::optional<std::string> written = exportBrainstorm(container, walk, container.read(nodesProvider));
  ASSERT_TRUE(written.has_value());
  // One path was just written and the other never existed, so a single import has both a success
  // and a failure to report, and the summary must name both.
  chooser.openFiles = [&](const std::string&, const std::string&) {
    return std::vector<std::string>{*written, dataFolder.file("missing.velmora")};
  };

  showFrame("/home", shellPages());
  container.notifier(sidebarAreaProvider).set(SidebarArea::brainstorm);
  container.notifier(sidebarOpenProvider).set(true);
  settle();
  runImport(*content()->library(), std::nullopt);
  // The files are read on a worker; the summary comes once they are stored.
  EXPECT_TRUE(QTest::qWaitFor([] { return !importReadingRuns(); }, 10000));
  // Each settle() makes three passes over the event queue. The second call gives whatever the
  // first one set off its own passes before the state is read.
  settle();
  settle();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(router->location(), "/brainstorm");

  Toast* toast = currentToast(frame.get());
  ASSERT_NE(toast, nullptr);
  // Only the beginning is compared; what follows "Not readable: " is left open. The escapes are
  // UTF-8 in the literal, hence fromUtf8().
  EXPECT_TRUE(toast->text().startsWith(QString::fromUtf8("\u201CMarktplan\u201D imported \u00B7 Not readable: ")))
      << toast->text().toStdString();
  EXPECT_EQ(toast->durationMs(), 4000);
  // Leaves up to a second for the settling above while still showing that the countdown began with
  // this message.
  EXPECT_GT(toast->timer()->remainingTime(), 3000);
  // On top of the page and clear of anything that covers it.
  const QRect box(toast->mapTo(frame.get(), QPoint()), toast->size());
  // The box was mapped to the frame's coordinates, the same ones the grabbed picture uses, so it
  // serves both this check and the pixel below.
  EXPECT_TRUE(frame->rect().contains(box));
  const QImage shown = frame->grab().toImage();
  // Samples 4 px inside the left edge at mid height. Anything of another colour painted over the
  // toast there would change the pixel.
  EXPECT_EQ(shown.pixelColor(box.left() + 4, box.center().y()), paletteOf(toast).preset.raised);
  testing::saveScreenshot(*frame, "import_summary_over_canvas");

  // Whatever the opened page, the closed panel and the tree do in the time after, no other
  // message takes its place and nothing covers it half a second before its end.
  const QPointer<Toast> summary(toast);
  // Real time has to pass here, as the toast's own timer is what is tested. Waiting 3500 of the
  // 4000 ms leaves 500 ms for the steps since the toast appeared; a longer wait could outlast it.
  QTest::qWait(3500);
  ASSERT_EQ(currentToast(frame.get()), summary.data());
  EXPECT_EQ(frame->grab().toImage().pixelColor(box.left() + 4, box.center().y()), paletteOf(toast).preset.raised);
}

TEST_F(SidebarFrameTest, TheSelectedRailButtonTakesTheColoursOfANewTheme) {
  // Set before the frame is built, so that the button is selected under a known theme and the
  // colour kept in before belongs to it.
  testing::useBundledTheme("dunkel");
  showFrame("/brainstorm");
  container.notifier(sidebarAreaProvider).set(SidebarArea::brainstorm);
  settle();
  // Twice the length of the fill's fade, so currentFill() gives the final colour and not a step on
  // the way to it.
  QTest::qWait(2 * SidebarIconButton::kFillMs);
  SidebarAreaButton* selected = railButton(SidebarArea::brainstorm);
  ASSERT_TRUE(selected->isSelected());

  // Another profile signs in with another theme: the fill is that theme's at once, not the one
  // the button was selected under.
  const QColor before = selected->currentFill();
  // No settle() or wait follows on purpose: the fill must already be right when it is next read,
  // without fading over from the old theme's colour.
  applyTheme(paletteForSettings(std::string("hell"), std::nullopt, false, 0xFFE11D48));
  // The expected fill is the new theme's accent at alpha 31 of 255, about 12 % opaque.
  QColor tint = resolveAccentColor(paletteOf(selected));
  tint.setAlpha(31);
  ASSERT_NE(tint, before) << "the two themes must differ for this to say anything";
  EXPECT_EQ(selected->currentFill(), tint);
  // Going back must give exactly the first colour again, which shows that the fill follows the
  // theme in both directions.
  testing::useBundledTheme("dunkel");
  EXPECT_EQ(selected->currentFill(), before);
}

TEST_F(SidebarFrameTest, AreaButtonsOpenSwitchAndCloseThePanel) {
  showFrame("/brainstorm");
  ASSERT_FALSE(isOpen());

  // There is no settle() between this click and the next, so the state must change within the
  // click itself and the tab must work without waiting for the panel's animation.
  click(railButton(SidebarArea::boards));
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(area(), SidebarArea::boards);
  click(tab(SidebarArea::boards));
  EXPECT_FALSE(isOpen()) << "the tab of the area shown closes the panel";

  click(railButton(SidebarArea::boards));
  settle();
  // A tab of another area switches and leaves the panel open, whereas the tab of the area shown
  // closed it above.
  click(tab(SidebarArea::weekplan));
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(area(), SidebarArea::weekplan);
  click(content()->tabs()->collapseButton());
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(router->location(), "/brainstorm") << "the rail and the tabs never navigate";
}

TEST_F(SidebarFrameTest, TheRailFollowsTheRouteAndTheTabsTheAreaTheShortcutReopens) {
  showFrame("/tasks");
  // The stored area and the route disagree here: the area is brainstorm while /tasks belongs to
  // boards. Only so can the test tell which of the two the rail and the tabs follow.
  ASSERT_EQ(area(), SidebarArea::brainstorm);
  EXPECT_TRUE(railButton(SidebarArea::boards)->isSelected());
  EXPECT_FALSE(railButton(SidebarArea::brainstorm)->isSelected());

  // The shortcut opens the panel on the stored area, not on the one the rail highlights for the
  // route.
  QTest::keyClick(frame.get(), Qt::Key_B, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(tab(SidebarArea::brainstorm)->isSelected());
  EXPECT_FALSE(tab(SidebarArea::boards)->isSelected());
  // Both layers exist at once and are faded against each other, so after settling exactly one of
  // them may be visible.
  EXPECT_TRUE(panel()->panelLayer()->isLayerVisible());
  EXPECT_FALSE(panel()->railLayer()->isLayerVisible());
}

TEST_F(SidebarFrameTest, ChoosingABoardSelectsItGoesToTheBoardsAndClosesAfterTheNextFrame) {
  const std::optional<Board> alpha = container.notifier(boardsProvider).createBoard("Alpha");
  ASSERT_TRUE(alpha);
  showFrame("/tasks");
  // Picks the area and opens the panel in one call; the isOpen() check after the click relies on
  // that.
  selectSidebarArea(container, SidebarArea::boards);
  settle();

  std::vector<SidebarRow*> rows = content()->boardsList()->rows();
  ASSERT_EQ(labels(rows), std::vector<QString>{"Alpha"});
  // The selection changes within the click, but closing waits for the next frame. That is why the
  // panel is still open below until settle() has run.
  click(rows.front());
  EXPECT_EQ(container.read(selectedBoardIdProvider), alpha->id());
  EXPECT_EQ(router->location(), "/tasks");
  EXPECT_TRUE(isOpen()) << "the panel closes only after the next frame";
  settle();
  EXPECT_FALSE(isOpen());

  // The second round starts on another page with nothing selected, so the click has to bring about
  // both the route and the selection. In the first round the route was /tasks already.
  router->go("/home");
  container.notifier(selectedBoardIdProvider).set(std::nullopt);
  selectSidebarArea(container, SidebarArea::boards);
  settle();
  // The rows are fetched again because those from the first round may have been replaced since.
  click(content()->boardsList()->rows().front());
  EXPECT_EQ(router->location(), "/tasks");
  EXPECT_EQ(container.read(selectedBoardIdProvider), alpha->id());
}

TEST_F(SidebarFrameTest, TheSearchTextOutlivesClosingReopeningAndAreaSwitchesAndFiltersTheLibraryToo) {
  container.notifier(boardsProvider).createBoard("Alpha");
  container.notifier(boardsProvider).createBoard("Beta");
  container.notifier(brainstormsProvider).addBrainstorm("Alpine ideas");
  container.notifier(brainstormsProvider).addBrainstorm("Budget");
  showFrame("/tasks");
  click(railButton(SidebarArea::boards));
  settle();
  // This pointer is used to the end of the test, so closing, reopening and switching areas must
  // keep the same field alive. A field built anew would leave it dangling.
  QLineEdit* edit = content()->searchField()->edit();
  click(edit);
  // Typed in lower case yet matching "Alpha", so the filter ignores case; "Beta" drops out.
  QTest::keyClicks(edit, "alp");
  EXPECT_EQ(labels(content()->boardsList()->rows()), std::vector<QString>{"Alpha"});

  QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);  // the field leaves the shortcut to the frame
  settle();
  ASSERT_FALSE(isOpen());
  EXPECT_FALSE(content()->isVisible()) << "the faded-out layer is hidden, not destroyed";
  click(railButton(SidebarArea::boards));
  settle();
  EXPECT_EQ(edit->text(), "alp");
  EXPECT_EQ(labels(content()->boardsList()->rows()), std::vector<QString>{"Alpha"});

  click(tab(SidebarArea::brainstorm));
  settle();
  EXPECT_EQ(edit->text(), "alp");
  std::vector<std::string> brainstorms;
  // The library's rows are a variant of several kinds, so only those holding a brainstorm are
  // collected. "Alpine ideas" matches the text kept from the boards area and "Budget" does not.
  for (const LibraryRow& row : content()->library()->rows()) {
    if (const auto* shown = std::get_if<BrainstormRow>(&row)) brainstorms.push_back(shown->brainstorm.name());
  }
  EXPECT_THAT(brainstorms, ElementsAre("Alpine ideas"));
}

// A page with a button that counts its presses, and counts what reaches the page itself.
class ScrimProbePage : public QWidget {
 public:
  ScrimProbePage() {
    button = new QPushButton(QStringLiteral("Press me"), this);
    // Covers x 600 to 719 and y 300 to 339, which leaves the points around (900, 500) used for the
    // wheel and the drag on the bare page.
    button->setGeometry(600, 300, 120, 40);
    QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
  }
  QPushButton* button;
  int buttonClicks = 0;
  int wheels = 0;
  int presses = 0;
  int moves = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    // Accepting ends the event here; otherwise it would go on to the parent widgets.
    event->accept();
  }
  // Neither mouse handler calls QWidget's own, which would ignore the event and let it pass to the
  // parent. Mouse tracking stays off, so real moves arrive only while a button is held.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

TEST_F(SidebarFrameTest, WithThePanelOpenWheelAndDragsReachThePageAndATapOnlyClosesThePanel) {
  PageTable pages = plainPages();
  ScrimProbePage* page = nullptr;
  // The factory runs inside showFrame() and stores the page it makes, so page is null until then.
  // It holds page by reference, so the variable must live as long as the factory may be called.
  pages["/home"] = [&page](StateContainer&) -> QWidget* { return page = new ScrimProbePage; };
  showFrame("/home", pages);
  ASSERT_NE(page, nullptr);
  container.notifier(sidebarOpenProvider).set(true);
  settle();

  // Nothing over the page takes the pointer: what the window finds under it is the page's own.
  const QPoint onButton = page->button->mapTo(frame.get(), page->button->rect().center());
  // childAt() passes over widgets that are transparent for mouse events, so something may be
  // painted above the page as long as it has that attribute.
  EXPECT_EQ(frame->childAt(onButton), page->button);
  const QPoint onPage = page->mapTo(frame.get(), QPoint(900, 500));
  ASSERT_EQ(frame->childAt(onPage), page);
  // An angle delta of 120 is one notch of an ordinary wheel. The event goes straight to the page,
  // but event filters still see it first and could hold it back.
  QWheelEvent wheel(QPointF(900, 500), QPointF(frame->mapToGlobal(onPage)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page, &wheel);
  EXPECT_EQ(page->wheels, 1);

  // A drag on the page is the page's: its press arrives once the pointer moves.
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(900, 500));
  // The pointer goes 30 px, from 900 to 930, far enough for the release not to count as a tap.
  // NoButton says that no button changed with this move, LeftButton that it is held down.
  QMouseEvent move(QEvent::MouseMove, QPointF(930, 500), QPointF(page->mapToGlobal(QPoint(930, 500))), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(page, &move);
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(930, 500));
  // Exactly one: the press that was held back must be handed on once the drag is clear, and not
  // delivered twice.
  EXPECT_EQ(page->presses, 1);
  EXPECT_GE(page->moves, 1);
  EXPECT_TRUE(isOpen()) << "a drag is no tap";

  // A press and release without a move in between. The button must see none of it, or a tap meant
  // to close the panel would also trigger something on the page.
  click(page->button);
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(page->buttonClicks, 0) << "the tap only closed the panel";
  // Lets the closing finish, so that the second click meets a page with nothing left over it.
  settle();
  click(page->button);
  EXPECT_EQ(page->buttonClicks, 1) << "with the panel closed the page has its taps back";
}

TEST_F(SidebarFrameTest, TheCalendarAreaFiltersItsRangesAndAChoiceAsksForThatZoomOnTheWeekPlan) {
  showFrame("/tasks");
  click(railButton(SidebarArea::weekplan));
  settle();
  EXPECT_EQ(content()->newButton(), nullptr) << "the calendar has nothing to create";
  EXPECT_EQ(labels(content()->calendarList()->rows()), (std::vector<QString>{"This week", "This month", "Year"}));
  // Upper case on purpose: "MON" has to match inside "This month" whatever the case, and the other
  // two ranges do not contain it.
  QTest::keyClicks(content()->searchField()->edit(), "MON");
  const std::vector<SidebarRow*> rows = content()->calendarList()->rows();
  ASSERT_EQ(labels(rows), std::vector<QString>{"This month"});

  click(rows.front());
  // The row is the first of the filtered list, yet the zoom asked for is 1, its place among the
  // three ranges counted from 0. An index into the filtered rows would give 0.
  EXPECT_EQ(container.read(pendingCalendarZoomProvider), 1);
  EXPECT_EQ(router->location(), "/home");
  settle();
  EXPECT_FALSE(isOpen());
}

TEST_F(SidebarFrameTest, BothSettingsEntriesOpenTheSettingsAndThePanelsOneClosesIt) {
  showFrame("/brainstorm");
  // The rail's entry is used with the panel closed and must not open it on the way to the
  // settings.
  click(panel()->rail()->settingsButton());
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_FALSE(isOpen());

  selectSidebarArea(container, SidebarArea::boards);
  settle();
  click(content()->settingsEntry());
  // Read without settle(): this entry closes the panel within the click, unlike choosing a board,
  // which waits for a frame.
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(settingsOpened, 2);
}

// A plain state the test can flip, placed behind canEditProvider so that the right to edit can
// change while the frame is up.
inline const StateProvider<bool> frameEditRightProvider{[](Ref&) { return true; }};

TEST_F(SidebarFrameTest, TheNewButtonShowsOnlyWhereTheUserMayCreateAndOpensTheLibrarysMenu) {
  // Done before showFrame(), so the widgets read the overridden right from the start. ref.watch()
  // makes it follow each later change of the state above.
  container.override(canEditProvider, [](Ref& ref) { return ref.watch(frameEditRightProvider); });
  showFrame("/brainstorm");
  struct Case {
    bool mayEdit;
    SidebarArea area;
    const char* label;  // none: no button
  };
  const Case cases[] = {
      {true, SidebarArea::brainstorm, "New…"}, {true, SidebarArea::boards, "New board"},
      {true, SidebarArea::weekplan, nullptr},  {false, SidebarArea::brainstorm, nullptr},
      {false, SidebarArea::boards, nullptr},
  };
  // Nothing settles between the cases, so the button must come and go as soon as the right or the
  // area changes. It is fetched anew each time, since a pointer from an earlier case may no longer
  // be valid.
  for (const Case& each : cases) {
    container.notifier(frameEditRightProvider).set(each.mayEdit);
    container.notifier(sidebarAreaProvider).set(each.area);
    SidebarIconButton* button = content()->newButton();
    if (each.label == nullptr) {
      EXPECT_EQ(button, nullptr) << each.mayEdit << " " << sidebarAreaText(each.area);
    } else {
      ASSERT_NE(button, nullptr) << sidebarAreaText(each.area);
      EXPECT_EQ(button->label(), QString::fromUtf8(each.label));
    }
  }

  // The last case left the user without the right to edit and the boards area chosen, so both are
  // set again before the button is used.
  container.notifier(frameEditRightProvider).set(true);
  selectSidebarArea(container, SidebarArea::brainstorm);
  settle();
  click(content()->newButton());
  // The click returns while the menu is still open, so the menu can be looked up as the active
  // popup and examined from here.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().front()->text(), "New brainstorm");
  // Only the height is compared: the menu's top lies 4 px below the button's lower edge.
  EXPECT_EQ(menu->pos().y(), content()->newButton()->mapToGlobal(QPoint(0, content()->newButton()->height() + 4)).y());
  // An open popup would go on taking the input, so it is closed before the test ends.
  menu->close();
}

TEST_F(SidebarFrameTest, TheBoardsAddMenuOpensUnderItsButtonAndMakesABoardFolder) {
  showFrame("/tasks");
  selectSidebarArea(container, SidebarArea::boards);
  settle();
  SidebarIconButton* button = content()->newButton();
  ASSERT_NE(button, nullptr);
  click(button);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // Here both directions count: the menu starts at the button's left edge and 4 px below it.
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height() + 4)));
  std::vector<QString> texts;
  for (QAction* action : menu->actions()) texts.push_back(action->text());
  EXPECT_THAT(texts, ElementsAre("New board", "New folder"));

  // This entry is a QWidgetAction that shows a widget of its own, so the click goes to that widget
  // as a user's would, instead of triggering the action.
  auto* folderEntry = qobject_cast<QWidgetAction*>(menu->actions().back());
  ASSERT_NE(folderEntry, nullptr);
  click(folderEntry->defaultWidget());
  settle();
  LibraryDialog* prompt = nullptr;
  // The search also finds dialogs that exist but are hidden, so only a visible one counts as the
  // prompt.
  for (LibraryDialog* dialog : frame->findChildren<LibraryDialog*>()) {
    if (dialog->isVisible()) prompt = dialog;
  }
  ASSERT_NE(prompt, nullptr);
  // The spaces around the name are part of the test: "  Clients " must be stored as "Clients".
  QTest::keyClicks(prompt->nameField(), "  Clients ");
  QTest::keyClick(prompt->nameField(), Qt::Key_Return);
  settle();
  const std::vector<Folder>& folders = container.read(boardFoldersProvider);
  ASSERT_EQ(folders.size(), 1U);
  EXPECT_EQ(folders.front().name(), "Clients");
  // The folder holds no boards yet and must still have its row in the list.
  ASSERT_EQ(content()->boardsList()->folderRows().size(), 1U);
}

TEST_F(SidebarFrameTest, TheBoxIsTheRailClosedAndTheFullHeightPanelOpenWithoutReflowingItsContent) {
  container.notifier(boardsProvider).createBoard("Roadmap");
  container.notifier(boardsProvider).createBoard("A board with a name far too long for the sidebar");
  container.notifier(brainstormsProvider).addBrainstorm("Launch ideas");
  showFrame("/tasks");
  // The panel's height is derived from the stack's, so the expected sizes are worked out from this
  // and not from the window's 720 px.
  const QSize area = frame->stack()->size();
  EXPECT_EQ(panel()->boxRect(), QRect(12, 12, 56, 203));
  testing::saveScreenshot(*frame, "sidebar_rail");

  container.notifier(sidebarOpenProvider).set(true);
  // One pass in place of settle(), which would run the animation to its end. The content must have
  // its final size by now while the box is still growing.
  QCoreApplication::processEvents();
  EXPECT_EQ(content()->size(), QSize(280, area.height() - 24)) << "laid out at its final size before the box grows";
  EXPECT_LT(panel()->boxRect().width(), 280) << "the box is still on its way";
  settle();
  // 12 px stay free above and below, hence the 24: a stack 720 px high gives a panel of 696.
  EXPECT_EQ(panel()->boxRect(), QRect(12, 12, 280, area.height() - 24));

  const ThemePalette& palette = paletteOf();
  // Grabs the stack and not the frame, so the pixels share the coordinates of boxRect(). The box
  // spans x 12 to 291, so x 150 lies inside it and x 320 lies 28 px past its edge.
  const QImage shot = frame->stack()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(150, area.height() - 150), palette.preset.surface) << "inside the box";
  EXPECT_EQ(shot.pixelColor(320, area.height() - 150), palette.preset.page) << "beside the box";

  for (const auto& [shownArea, name] : {std::pair{SidebarArea::brainstorm, "sidebar_panel_brainstorms"},
                                        std::pair{SidebarArea::boards, "sidebar_panel_boards"},
                                        std::pair{SidebarArea::weekplan, "sidebar_panel_calendar"}}) {
    container.notifier(sidebarAreaProvider).set(shownArea);
    settle();
    testing::saveScreenshot(*frame, name);
  }

  container.notifier(sidebarOpenProvider).set(false);
  settle();
  EXPECT_EQ(panel()->boxRect(), QRect(12, 12, 56, 203));
}

TEST_F(SidebarFrameTest, ASelectedAndAHoveredRowAndALongNameCutBeforeTheTrailingView) {
  showFrame("/tasks");
  QWidget holder;
  holder.resize(264, 3 * 35);
  auto* selected = new SidebarRow({.icon = icons::board, .label = "Selected board", .selected = true}, nullptr, &holder);
  auto* hovered = new SidebarRow({.icon = icons::board, .label = "Hovered board"}, nullptr, &holder);
  auto* trailing = new QWidget;
  trailing->setFixedSize(30, 10);
  auto* longName = new SidebarRow(
      {.icon = icons::board, .label = "A board whose name goes on and on far past the edge", .indent = 16}, trailing,
      &holder);
  // Stacks the rows at y 0, 35 and 70, which fills the holder's height of 3 * 35 exactly.
  for (int at = 0; SidebarRow* row : {selected, hovered, longName}) row->setGeometry(0, 35 * at++, 264, 35);
  holder.show();
  // Hovering is simulated with an event of its own, so the picture does not depend on where the
  // real pointer is.
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(hovered->mapToGlobal(QPoint(10, 10))));
  QApplication::sendEvent(hovered, &enter);
  EXPECT_TRUE(hovered->isHovered());
  testing::saveScreenshot(holder, "sidebar_rows_selected_hovered_long");

  EXPECT_TRUE(longName->shownLabel().endsWith(QChar(0x2026))) << longName->shownLabel().toStdString();
  EXPECT_TRUE(trailing->isVisible());
  EXPECT_LE(longName->labelRect().right(), trailing->geometry().left());
  // QRect::right() is left + width - 1, hence the further 1: 264 - 8 - 1 = 255, which puts the
  // left edge of the 30 px wide view at 226.
  EXPECT_EQ(trailing->geometry().right(), 264 - 8 - 1) << "8 px from the right edge";
  // The label starts at x 50, of which 16 are this row's indent.
  EXPECT_EQ(longName->labelRect().left(), 16 + 10 + 15 + 9);
}

TEST_F(SidebarFrameTest, AnIconButtonShowsItsLabelOnlyOnceThePointerHasRested) {
  showFrame("/tasks");
  SidebarIconButton* button = panel()->rail()->settingsButton();
  ASSERT_TRUE(button->isVisible());
  auto* rest = button->findChild<RestingTooltip*>();
  ASSERT_NE(rest, nullptr);
  const QPointF centre(button->width() / 2.0, button->height() / 2.0);
  QEnterEvent arrive(centre, centre, button->mapToGlobal(centre));
  QApplication::sendEvent(button, &arrive);
  EXPECT_TRUE(rest->restTimer().isActive());
  EXPECT_EQ(rest->restTimer().interval(), SidebarIconButton::kTooltipDelayMs);
  // This is the event Qt sends after its own, separate tooltip delay. The button has to swallow
  // it, or the label would appear before the pointer has rested long enough.
  QHelpEvent early(QEvent::ToolTip, centre.toPoint(), button->mapToGlobal(centre.toPoint()));
  QApplication::sendEvent(button, &early);
  EXPECT_FALSE(QToolTip::isVisible()) << "not on Qt's own delay";
  rest->showNow();  // what the timer does once the rest is over
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Settings");
  // Leaving must stop the timer, so that no label comes up for a button the pointer has already
  // left.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_FALSE(rest->restTimer().isActive());
}

}  // namespace
}  // namespace velmora
