/*
 * Drives the library tree with mouse and key events and checks what ends up in the state
 * container. Records are put into the container first, showLibrary() then builds the widgets, and
 * a drag, a menu entry, a dialog button or a key acts on a row before the providers are read
 * again. The order matters for overrides such as the edit right, which are set before the library
 * is shown. Row widgets can be replaced when the data changes, so the tests mostly look rows up by
 * record id at the moment of use.
 */
#include "app/library/tree/views/brainstorm_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/tree/views/library_menus.h"
#include "tests/data/repositories/test_records.h"
#include "tests/model/library/library_test_records.h"
#include "tests/library/tree/library_view_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/ui/presence/views/presence_views_fixture.h"
#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/drag/drag_pointer_report.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::idsOf;

// Adds lookups from a record id to the widget that shows it. They search the current widgets at
// each call and keep nothing, so they stay right after the tree has been rebuilt.
class BrainstormLibraryViewTest : public testing::LibraryViewTest {
 protected:
  // Brainstorms at the root, in list order (a new brainstorm goes to the top).
  std::vector<std::string> addRootBrainstorms(std::initializer_list<const char*> names) {
    // Because of that order, the names go in from bottom to top: {"c", "b", "a"} shows as a, b, c.
    // The ids come back in the order shown, so ids[0] belongs to the name given last.
    for (const char* name : names) container->notifier(brainstormsProvider).addBrainstorm(name);
    return idsOf(container->read(brainstormsProvider));
  }
  // Gives null when no row shows the brainstorm, for instance because its folder is collapsed, and
  // tests use that as an answer. Do not hold the pointer across a change that rebuilds the rows.
  BrainstormRowView* rowOf(const std::string& id) {
    for (BrainstormRowView* row : views<BrainstormRowView>()) {
      if (row->row().brainstorm.id() == id) return row;
    }
    return nullptr;
  }
  BrainstormFolderRowView* folderRowOf(const std::string& id) {
    for (BrainstormFolderRowView* row : views<BrainstormFolderRowView>()) {
      if (row->row().folder.id() == id) return row;
    }
    return nullptr;
  }
  // The gap that follows the brainstorm's row.
  BrainstormDropGapView* gapBelow(const std::string& id) {
    // Rows and gaps stand in one list in the order shown, so the gap is the element after the row.
    // The bound i + 1 < size covers an empty list as well as a last row with nothing after it, and
    // the cast gives null when the next view is not a gap.
    const auto& rows = library->rowViews();
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      if (rows[i] == rowOf(id)) return qobject_cast<BrainstormDropGapView*>(rows[i + 1]);
    }
    return nullptr;
  }
  std::vector<std::string> listOrder() { return idsOf(container->read(brainstormsProvider)); }

  // Whether the entry's text (right of its icon) has red pixels.
  static bool drawsRedText(QMenu* menu, const QString& text) {
    const QImage image = menu->grab().toImage();
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      const QRect area = menu->actionGeometry(action).adjusted(26, 0, 0, 0);
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          // Menu geometry is in logical pixels and the grabbed image in device pixels. At a ratio
          // of 2, the point (30, 10) is read at (60, 20).
          const QColor c = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
          // Grey has equal channels and cannot be above 150 and below 110 at once, so ordinary
          // text does not count as red.
          if (c.red() > 150 && c.green() < 110 && c.blue() < 110) return true;
        }
      }
    }
    // A text that the menu does not have gives false too, so a test that expects false should
    // first check the entry texts.
    return false;
  }
};

// The list starts as a, b, c, and b is dragged twice: onto the gap just below itself, which
// changes nothing, and onto the gap below c, which gives a, c, b.
TEST_F(BrainstormLibraryViewTest, DraggingOntoTheGapsReordersBrainstorms) {
  const std::vector<std::string> ids = addRootBrainstorms({"c", "b", "a"});
  showLibrary();

  longPressDrag(rowOf(ids[1]), gapBelow(ids[1]));
  EXPECT_EQ(listOrder(), ids) << "the gap right below leaves the order";
  // The last recorded delay is the one this drag had to wait for: 200 on a brainstorm row, against
  // 500 on a folder row in the next test.
  EXPECT_EQ(pressDelays.back(), 200);

  longPressDrag(rowOf(ids[1]), gapBelow(ids[2]));
  EXPECT_THAT(listOrder(), ElementsAre(ids[0], ids[2], ids[1]));
}

TEST_F(BrainstormLibraryViewTest, DropsOnFolderRowsAndTheRootZone) {
  auto& folders = container->notifier(foldersProvider);
  const std::string outer = folders.addFolder("Outer")->id();
  const std::string inner = folders.addFolder("Inner", "brainstorm", outer)->id();
  const std::string loose = container->notifier(brainstormsProvider).addBrainstorm("Loose")->id();
  // Inner starts collapsed, so that its opening can be seen even when the drop itself moves
  // nothing.
  container->notifier(collapsedFoldersProvider).toggleFolderCollapsed(inner);
  showLibrary();

  // A folder dropped into its own subfolder moves nothing, but the subfolder opens.
  longPressDrag(folderRowOf(outer), folderRowOf(inner));
  EXPECT_EQ(pressDelays.back(), 500);
  // The front entry is Inner, the one folder here that has a parent. Accepting the drop would have
  // made the two folders contain each other.
  EXPECT_EQ(container->read(brainstormFoldersProvider).front().parentFolderId(), outer);
  EXPECT_FALSE(container->notifier(collapsedFoldersProvider).isCollapsed(inner));

  // A brainstorm dropped on a folder row goes into it; the screen shows the drag over the row.
  longPressDrag(rowOf(loose), folderRowOf(inner), QPoint(-1, -1), false);
  // The false in the call above leaves the button down, so the hover mark can be checked before
  // the drop takes it away.
  EXPECT_TRUE(folderRowOf(inner)->isDropHovered());
  testing::saveScreenshot(*window, QStringLiteral("library_drag_over_folder"));
  // The release is sent to the dragged row, which also received the press, while its global
  // position lies on the folder row.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), folderRowOf(inner)->mapToGlobal(QPointF(20, 10)),
                 Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(rowOf(loose), &up);
  settle();
  EXPECT_EQ(container->read(brainstormsProvider).front().folderId(), inner);

  // The root zone takes it out again, and a folder dropped there goes to the root.
  longPressDrag(rowOf(loose), views<LibraryRootDropZoneView>().front());
  // The drop zone is looked up again instead of being kept from the first drag, since that drop
  // may have rebuilt the tree.
  longPressDrag(folderRowOf(inner), views<LibraryRootDropZoneView>().front());
  EXPECT_EQ(container->read(brainstormsProvider).front().folderId(), std::nullopt);
  // Outer was at the root from the start, so it is Inner's parent that this loop really tests.
  for (const Folder& folder : container->read(brainstormFoldersProvider)) EXPECT_EQ(folder.parentFolderId(), std::nullopt);
}

TEST_F(BrainstormLibraryViewTest, AViewerCanNeitherDragNorOpenTheFolderMenu) {
  container->override(canEditProvider, [](Ref&) { return false; });
  // Stored as another member's sync would: a viewer's own holders create nothing.
  const std::string folder = "F";
  const std::string brainstorm = "B";
  foldersBox().put(testing::testFolder(folder));
  brainstormsBox().put(testing::testBrainstorm(brainstorm, 0));
  showLibrary();

  QTest::mousePress(rowOf(brainstorm), Qt::LeftButton, {}, rowOf(brainstorm)->rect().center());
  QTest::mouseRelease(rowOf(brainstorm), Qt::LeftButton, {}, rowOf(brainstorm)->rect().center());
  // An editor's press on a row records a delay. The empty list means that the viewer's press did
  // not begin the wait for a drag.
  EXPECT_TRUE(pressDelays.empty());
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), brainstorm) << "a tap still selects";

  QTest::mouseClick(folderRowOf(folder), Qt::RightButton);
  EXPECT_EQ(openMenu(), nullptr);
  EXPECT_FALSE(folderRowOf(folder)->showsAddButton());
}

// Sub and Subsub lie below Top, and the doomed brainstorm with its node sits in Sub. The delete
// therefore has to reach through the subfolders down to the nodes, not just remove the folder that
// was clicked.
TEST_F(BrainstormLibraryViewTest, FolderMenuDeletesTheFolderTreeAfterConfirming) {
  auto& folders = container->notifier(foldersProvider);
  const std::string top = folders.addFolder("Top")->id();
  const std::string sub = folders.addFolder("Sub", "brainstorm", top)->id();
  folders.addFolder("Subsub", "brainstorm", sub);
  const std::string kept = container->notifier(brainstormsProvider).addBrainstorm("Kept")->id();
  const std::string doomed = container->notifier(brainstormsProvider).addBrainstorm("Doomed", std::nullopt, sub)->id();
  container->notifier(nodesProvider).addNode(0, "n", doomed, 0, 0);
  // The doomed brainstorm is selected on purpose: its deletion has to move the selection, which
  // ends on the one brainstorm that is left.
  container->notifier(selectedBrainstormIdProvider).set(doomed);
  showLibrary();

  QTest::mouseClick(folderRowOf(top), Qt::RightButton);
  ASSERT_NE(openMenu(), nullptr);
  // The texts are compared in full and in order, so a new or moved menu entry has to be entered
  // here as well.
  EXPECT_THAT(entryTexts(openMenu()), ElementsAre("New brainstorm", "New folder", "Import\u2026", "Export\u2026", "Rename", "Delete"));
  testing::saveScreenshot(*openMenu(), QStringLiteral("library_folder_menu"));
  EXPECT_TRUE(drawsRedText(openMenu(), QStringLiteral("Delete")));
  EXPECT_FALSE(drawsRedText(openMenu(), QStringLiteral("Rename")));
  choose(openMenu(), QStringLiteral("Delete"));
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  std::vector<QString> texts;
  // The labels come in the order of the dialog's children, with the title before the message, and
  // a further label would fail the comparison.
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
  EXPECT_THAT(texts, ElementsAre(QStringLiteral("Delete folder?"),
                                 QStringLiteral("\u201CTop\u201D will be permanently deleted, including all "
                                                "subfolders and brainstorms.")));
  press(dialog, QStringLiteral("Delete"));

  EXPECT_TRUE(container->read(brainstormFoldersProvider).empty());
  EXPECT_THAT(listOrder(), ElementsAre(kept));
  EXPECT_TRUE(container->read(nodesProvider).empty());
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), kept);
  EXPECT_EQ(shownDialog(), nullptr);
}

TEST_F(BrainstormLibraryViewTest, AddButtonCreatesABrainstormInTheFolderAndSelectsIt) {
  const std::string folder = container->notifier(foldersProvider).addFolder("F")->id();
  // Collapsed beforehand, so that the test can tell whether creating something in the folder opens
  // it.
  container->notifier(collapsedFoldersProvider).toggleFolderCollapsed(folder);
  showLibrary();
  BrainstormFolderRowView* row = folderRowOf(folder);
  // The add button shows while the pointer is over the row. A made-up enter event brings that
  // about without moving the real pointer.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(row, &enter);
  ASSERT_TRUE(row->showsAddButton());

  // The click goes to the row widget, at the middle of the rectangle that the row names for its
  // button.
  QTest::mouseClick(row, Qt::LeftButton, {}, row->addButtonRect().center());
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_THAT(entryTexts(openMenu()), ElementsAre("New brainstorm", "New folder", "Import\u2026"));
  choose(openMenu(), QStringLiteral("New brainstorm"));
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  // Return confirms in this dialog, unlike in the rename dialog. An empty field is refused, but
  // two blanks pass as a name, so the text is not trimmed before the check.
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  EXPECT_EQ(shownDialog(), dialog) << "an empty name keeps the dialog";
  QTest::keyClicks(dialog->nameField(), QStringLiteral("  "));
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  settle();

  ASSERT_EQ(container->read(brainstormsProvider).size(), 1u);
  const Brainstorm& created = container->read(brainstormsProvider).front();
  EXPECT_EQ(created.name(), "  ") << "brainstorm names stay as typed";
  EXPECT_EQ(created.folderId(), folder);
  EXPECT_FALSE(container->notifier(collapsedFoldersProvider).isCollapsed(folder));
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), created.id());
}

// Return must leave the dialog open and the stored name as it was; Save is what writes it. The
// blanks around " New " show that the text is not trimmed on the way.
TEST_F(BrainstormLibraryViewTest, RenameIgnoresEnterAndSavesTheNameAsTyped) {
  const std::string id = container->notifier(brainstormsProvider).addBrainstorm("Old")->id();
  showLibrary();
  QTest::mouseClick(rowOf(id), Qt::RightButton);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_THAT(entryTexts(openMenu()), ElementsAre("Rename", "Duplicate", "Export\u2026", "Delete"));
  choose(openMenu(), QStringLiteral("Rename"));
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->nameField()->setText(QStringLiteral(" New "));
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  EXPECT_EQ(shownDialog(), dialog);
  EXPECT_EQ(container->read(brainstormsProvider).front().name(), "Old");
  press(dialog, QStringLiteral("Save"));
  EXPECT_EQ(container->read(brainstormsProvider).front().name(), " New ");
}

// A viewer who confirms the delete gets a closed dialog and an unchanged list: the dialog does not
// wait for the delete to succeed.
TEST_F(BrainstormLibraryViewTest, AViewersDeleteClosesTheDialogAndKeepsTheBrainstorm) {
  container->override(canEditProvider, [](Ref&) { return false; });
  const std::string id = "B";
  brainstormsBox().put(testing::testBrainstorm(id, 0));
  showLibrary();
  // The menu is opened through its function instead of a click, which keeps this test independent
  // of how a row opens it.
  showBrainstormEntryMenu(*library, container->read(brainstormsProvider).front(), library->mapToGlobal(QPoint(10, 10)));
  choose(openMenu(), QStringLiteral("Delete"));
  ASSERT_NE(shownDialog(), nullptr);
  press(shownDialog(), QStringLiteral("Delete"));
  EXPECT_EQ(shownDialog(), nullptr);
  EXPECT_THAT(listOrder(), ElementsAre(id));
}

// Work holds Plans and "Launch ideas", Plans holds Roadmap, Archive is collapsed over Hidden, and
// Inbox stands at the root. Depth starts at 0 there, so what lies directly in Work has depth 1. Of
// the four brainstorms, three have rows.
TEST_F(BrainstormLibraryViewTest, ShowsNestedAndCollapsedFoldersWithTheSelection) {
  auto& folders = container->notifier(foldersProvider);
  const std::string work = folders.addFolder("Work")->id();
  const std::string plans = folders.addFolder("Plans", "brainstorm", work)->id();
  const std::string archive = folders.addFolder("Archive")->id();
  auto& brainstorms = container->notifier(brainstormsProvider);
  brainstorms.addBrainstorm("Hidden", std::nullopt, archive);
  brainstorms.addBrainstorm("Roadmap", std::nullopt, plans);
  const std::string selected = brainstorms.addBrainstorm("Launch ideas", std::nullopt, work)->id();
  brainstorms.addBrainstorm("Inbox");
  container->notifier(collapsedFoldersProvider).toggleFolderCollapsed(archive);
  container->notifier(selectedBrainstormIdProvider).set(selected);
  showLibrary();

  EXPECT_EQ(rowOf(selected)->row().depth, 1);
  EXPECT_EQ(folderRowOf(plans)->row().depth, 1);
  // The count still includes the brainstorm that the collapsed folder hides.
  EXPECT_EQ(folderRowOf(archive)->row().count, 1);
  EXPECT_EQ(views<BrainstormRowView>().size(), 3u) << "the collapsed folder hides its brainstorm";
  const QImage shot(testing::saveScreenshot(*window, QStringLiteral("library_tree")));
  // The selected row is tinted with the accent, unlike the page around it.
  const QPoint inSelected = rowOf(selected)->mapTo(window.get(), QPoint(8, rowOf(selected)->height() / 2));
  EXPECT_NE(shot.pixelColor(inSelected * shot.devicePixelRatio()), shot.pixelColor(2, window->height() - 4));
}

// One folder with one brainstorm gives two rows, enough for the arrows to have a row to move to
// and an end to stop at.
TEST_F(BrainstormLibraryViewTest, TabReachesTheRowsAndTheKeysOpenFoldersAndBrainstormsWithoutLosingTheRow) {
  const std::string work = container->notifier(foldersProvider).addFolder("Work")->id();
  const std::string inside = container->notifier(brainstormsProvider).addBrainstorm("Inside", std::nullopt, work)->id();
  showLibrary();
  // Keyboard focus belongs to the active window, so the checks on focusWidget() need the window to
  // be active first.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  // The window gave its first stop the keys when it became active; from nothing, Tab does.
  if (QWidget* first = QApplication::focusWidget()) first->clearFocus();
  QTest::keyClick(window.get(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), folderRowOf(work)) << "the folder row is the first Tab stop";
  ASSERT_TRUE(rowOf(inside));
  // Space closes and opens the folder; each time the rows are made anew, and the keys stay on it.
  for (const bool shown : {false, true}) {
    // The focused widget is asked for anew in each round, because the row that took the previous
    // key may be gone. The first Space closes the folder, so the brainstorm has no row; the second
    // brings it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_EQ(rowOf(inside) != nullptr, shown);
    EXPECT_EQ(QApplication::focusWidget(), folderRowOf(work)) << (shown ? "opened" : "closed");
  }

  QTest::keyClick(window.get(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), rowOf(inside));
  // The arrows go row by row too, and stop at the ends.
  for (const auto& [key, row] : {std::pair<Qt::Key, QWidget*>{Qt::Key_Up, folderRowOf(work)},
                                 {Qt::Key_Up, folderRowOf(work)},
                                 {Qt::Key_Down, rowOf(inside)}}) {
    // The first Up goes from the brainstorm to its folder, the second finds no row above and
    // stays, and Down returns to the brainstorm.
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), row);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), std::optional<std::string>(inside));
  EXPECT_EQ(QApplication::focusWidget(), rowOf(inside)) << "the chosen row keeps the keys through the rebuild";
}

// The dots depend on three things that are changed one after another here: a peer on this
// brainstorm, a pointer that is not over the row, and an active team space.
TEST_F(BrainstormLibraryViewTest, TheMembersOnABrainstormShowAtTheRowsEndUntilThePointerBringsTheMenu) {
  testing::followTestActiveSpace(*container);
  container->notifier(testing::testActiveSpace).set(testing::teamSpace("r1"));
  const std::string id = addRootBrainstorms({"Ideas"})[0];
  showLibrary();
  // The peer arrives after the library is shown, so a row already on screen has to pick it up.
  testing::feedPeers(*container, {testing::peerAt(1, "u1", "Ada Lovelace", id)});
  BrainstormRowView* row = rowOf(id);
  ASSERT_NE(row, nullptr);
  // The pointer may be left over the row by an earlier test.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(row, &leave);
  settle();
  PeerDots* dots = row->peerDots();
  ASSERT_TRUE(dots->isVisible());
  // QRect::right() is the last pixel inside the rectangle, so adding 1 gives its edge. Dots and
  // menu icon take turns in one place and must end at the same edge.
  EXPECT_EQ(dots->geometry().right() + 1, row->menuIconRect().right() + 1);

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(row, &enter);
  EXPECT_FALSE(dots->isVisible()) << "the menu icon takes the place";
  QApplication::sendEvent(row, &leave);
  EXPECT_TRUE(dots->isVisible());

  // Switching the space may rebuild the rows, so row and dots are not used from here on and the
  // row is looked up again.
  container->notifier(testing::testActiveSpace).set(testing::personalTestSpace());
  settle();
  ASSERT_NE(rowOf(id), nullptr);
  EXPECT_FALSE(rowOf(id)->peerDots()->isVisible()) << "nothing in the personal space";
}

// The library's own drag tells the surfaces that show this member's pointer where it goes, as a
// window drag does: a brainstorm carried from the sidebar over a shared canvas shows there.
TEST_F(BrainstormLibraryViewTest, ADraggedRowTellsThePointerToTheSurfacesUnderIt) {
  // The name added last comes first, so ids[0] is "Second", which is dragged down onto "First".
  const std::vector<std::string> ids = addRootBrainstorms({"First", "Second"});
  showLibrary();
  std::vector<std::optional<QPoint>> reported;
  new DragPointerReport(window.get(), [&reported](std::optional<QPoint> at) { reported.push_back(at); });

  BrainstormRowView* to = rowOf(ids[1]);
  const QPoint at(20, 6);
  // Worked out before the drag, while the target row surely exists, and in window coordinates
  // because the report uses those.
  const QPoint inWindow = to->mapTo(window.get(), at);
  longPressDrag(rowOf(ids[0]), to, at);
  ASSERT_FALSE(reported.empty());
  // Earlier reports from along the way do not matter. The last one must be the drop point itself
  // and not an empty value.
  EXPECT_EQ(reported.back(), std::optional<QPoint>(inWindow));
}

}  // namespace
}  // namespace velmora
