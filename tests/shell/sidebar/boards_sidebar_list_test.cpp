// The boards list of the sidebar over a real profile: which rows it shows for a query, who may
// drag and open the menu, and the drag of a board row.
#include "app/shell/sidebar/views/boards_sidebar_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/data/repositories/box_accessors.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/boards/sidebar/views/board_drag_chip.h"
#include "app/boards/sidebar/views/board_folder_row.h"
#include "app/shell/sidebar/views/board_sidebar_row.h"
#include "app/ui/drag/window_drag.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/shell/sidebar/sidebar_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/ui/presence/views/presence_views_fixture.h"
#include "app/ui/presence/views/peer_dots.h"

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

// Stands for the right to edit. The fixture makes canEditProvider watch it, so a test can turn an
// editor into a viewer while the list is on show.
inline const StateProvider<bool> listEditRightProvider{[](Ref&) { return true; }};

// The constructor stores two folders and five boards, and showList() then builds the list over
// them. The list pointer is null until that call, so shownRows() and boardRow() must come after
// it.
class BoardsSidebarListTest : public testing::SidebarTest {
 protected:
  BoardsSidebarListTest() {
    container.override(canEditProvider, [](Ref& ref) { return ref.watch(listEditRightProvider); });
    // Ids in the order the box keeps its keys, so the expected order is the stored one.
    folder("f1", "Areas");
    folder("f2", "Someday");
    board("b1", "Alpha", "f1");
    board("b2", "Big Plan", "f1");
    board("b3", "Chores");
    board("b4", "Lost board", "gone");  // its folder was deleted
    board("b5", "ALPINE trip");
    // The folders were saved straight to the repository, past their notifier, so it has to read
    // them again. The boards went through their own notifier and need no reload.
    container.notifier(foldersProvider).reloadFolders();
  }

  // Writes to the repository only; a folder added later in a test would need reloadFolders() to be
  // seen.
  void folder(std::string id, std::string name) {
    container.read(folderRepositoryProvider)
        .saveFolder(Folder({.id = std::move(id), .name = std::move(name), .colorIndex = 0, .createdAt = DateTime::now(),
                            .parentFolderId = std::nullopt, .spaceId = std::nullopt, .area = "board"}));
  }
  void board(std::string id, std::string name, std::optional<std::string> folderId = std::nullopt) {
    container.notifier(boardsProvider)
        .updateBoard(testing::boardWithColumns(std::move(id), {"todo"}).copyWith({.name = name, .folderId = folderId}));
  }

  // The window owns the list, so a second call destroys the earlier list along with its window and
  // leaves references to it invalid. Taps on boards are collected in chosen, in the order they
  // happen.
  BoardsSidebarList& showList() {
    window = std::make_unique<QWidget>();
    window->resize(264, 400);
    list = new BoardsSidebarList(container, [this](const std::string& id) { chosen.push_back(id); }, window.get());
    // The window has no layout, so the list is given its size by hand.
    list->setGeometry(window->rect());
    window->show();
    settle();
    return *list;
  }

  // Each row on show as its label, "  " standing for the 16 px of a board inside a folder.
  std::vector<std::string> shownRows() const {
    std::vector<std::string> shown;
    // Passes over widgets that are not rows. isHidden() asks whether the row itself was hidden,
    // not whether it can be seen at the moment, so a row outside the visible part of the list
    // still counts.
    const auto addBoard = [&shown](const QWidget* widget) {
      const auto* row = qobject_cast<const SidebarRow*>(widget);
      if (row && !row->isHidden()) shown.push_back((row->content().indent > 0 ? "  " : "") + row->content().label.toStdString());
    };
    // A folder gives its name first and then its boards, so the result reads from top to bottom as
    // the list does.
    for (QWidget* item : list->items()) {
      if (auto* folderRow = qobject_cast<BoardFolderRow*>(item)) {
        shown.push_back(folderRow->header()->folder().name());
        for (QWidget* child : folderRow->children()) addBoard(child);
      } else {
        addBoard(item);
      }
    }
    return shown;
  }

  // Gives null if no row has the label. Changes to the list may replace its rows, so the tests
  // look a row up again after a change instead of keeping the pointer.
  BoardSidebarRow* boardRow(const QString& label) const {
    for (SidebarRow* row : list->rows()) {
      if (row->content().label == label) return qobject_cast<BoardSidebarRow*>(row);
    }
    return nullptr;
  }

  std::unique_ptr<QWidget> window;
  BoardsSidebarList* list = nullptr;
  std::vector<std::string> chosen;
};

TEST_F(BoardsSidebarListTest, FoldersComeFirstThenLooseBoardsAndAQueryListsMatchesFlat) {
  struct Case {
    const char* query;
    std::vector<std::string> rows;
  };
  // The query is matched against board names without regard to case, and the matches keep their
  // stored order. "alp" finds b1 and b5; the single blank finds the three names that contain one
  // and leaves out "Alpha" and "Chores". Folder names are not listed while a query is set.
  const Case cases[] = {
      // Every folder, the empty one too, before the loose boards; the orphan among those.
      {"", {"Areas", "  Alpha", "  Big Plan", "Someday", "Chores", "Lost board", "ALPINE trip"}},
      // A blank is a character like any other: it is not trimmed away.
      {" ", {"Big Plan", "Lost board", "ALPINE trip"}},
      {"alp", {"Alpha", "ALPINE trip"}},
      {"ALP", {"Alpha", "ALPINE trip"}},
      {"zzz", {}},
  };
  // One list runs through all the queries, so no result may carry over rows from the one before.
  showList();
  for (const Case& each : cases) {
    list->setQuery(QString::fromUtf8(each.query));
    settle();
    EXPECT_THAT(shownRows(), ElementsAreArray(each.rows)) << "query \"" << each.query << "\"";
  }
}

TEST_F(BoardsSidebarListTest, ACollapsedFolderHidesItsBoardsAndATapOnItsRowTogglesIt) {
  showList();
  // The first folder row is "Areas", as the folders keep their stored order. Folding it takes away
  // its two boards, leaving five of the seven rows.
  click(list->folderRows().front()->header());  // "Areas"
  settle();
  EXPECT_THAT(shownRows(), ElementsAreArray({"Areas", "Someday", "Chores", "Lost board", "ALPINE trip"}));
  EXPECT_TRUE(container.notifier(collapsedFoldersProvider).isCollapsed("f1"));
  // The row is fetched again, since the first tap may have rebuilt it.
  click(list->folderRows().front()->header());
  settle();
  EXPECT_EQ(shownRows().size(), 7U);
}

TEST_F(BoardsSidebarListTest, OnlyAnEditorWithoutAQueryMayDragAndOnlyAnEditorHasTheMenu) {
  struct Case {
    bool mayEdit;
    const char* query;
    bool draggable;
    bool menu;
  };
  // Dragging needs both the right to edit and an empty query, as the flat list of matches shows no
  // folders to drop on; the menu needs the right alone. The query "a" is chosen because it still
  // lists "Alpha", the row under test.
  const Case cases[] = {
      {true, "", true, true},
      {true, "a", false, true},
      {false, "", false, false},
      {false, "a", false, false},
  };
  showList();
  for (const Case& each : cases) {
    // Changes the right under a list already on show, so its rows have to follow without being
    // shown anew.
    container.notifier(listEditRightProvider).set(each.mayEdit);
    list->setQuery(QString::fromUtf8(each.query));
    settle();
    BoardSidebarRow* alpha = boardRow("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->isDraggable(), each.draggable) << each.mayEdit << " \"" << each.query << "\"";
    EXPECT_EQ(alpha->hasContextMenu(), each.menu) << each.mayEdit << " \"" << each.query << "\"";

    // A viewer's press and move starts no drag; it still selects on a tap.
    const QPoint start = alpha->rect().center();
    QTest::mousePress(alpha, Qt::LeftButton, {}, start);
    // Built by hand to state the buttons exactly: a move is caused by no button, but the left one
    // is held. The 20 px are enough to start a drag where one is allowed.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(20, 0)), alpha->mapToGlobal(QPointF(start + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(alpha, &move);
    EXPECT_EQ(WindowDrag::current() != nullptr, each.draggable);
    // The current drag is shared by the whole process, so one left running would make the next
    // case see a drag it did not start.
    if (WindowDrag* drag = WindowDrag::current()) drag->cancel();
    QTest::mouseRelease(alpha, Qt::LeftButton, {}, start);
    settle();
  }
}

TEST_F(BoardsSidebarListTest, ADraggedRowStaysFadedWhileTheChipFollowsThePointerAndATapChoosesTheBoard) {
  showList();
  // Selects a board other than the one tapped below, to tell a reported tap from a changed
  // selection.
  container.notifier(selectedBoardIdProvider).set("b3");
  settle();
  BoardSidebarRow* alpha = boardRow("Alpha");
  ASSERT_NE(alpha, nullptr);
  click(alpha);
  EXPECT_THAT(chosen, ElementsAreArray({"b1"}));
  // The tap only calls the callback; the selection stays on "Chores", because changing it is left
  // to whoever passed the callback.
  EXPECT_TRUE(boardRow("Chores")->content().selected);

  alpha = boardRow("Alpha");
  const QPoint start = alpha->rect().center();
  // Kept in global coordinates, which is how the chip's place is checked below; the event needs
  // the same point in the row's coordinates too.
  const QPoint pointer = alpha->mapToGlobal(start + QPoint(30, 40));
  QTest::mousePress(alpha, Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, QPointF(alpha->mapFromGlobal(pointer)), QPointF(pointer), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(alpha, &move);

  WindowDrag* drag = WindowDrag::current();
  ASSERT_NE(drag, nullptr);
  // std::get throws if the payload holds another type, so this checks the type as well as the id.
  EXPECT_EQ(std::get<QString>(drag->payload()), "b1") << "the drag carries the board's id as text";
  EXPECT_TRUE(alpha->isFaded());
  auto* chip = qobject_cast<BoardDragChip*>(drag->feedback());
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->name(), "Alpha");
  // The card is measured by its own rectangle, because it need not begin at the corner of the chip
  // widget.
  EXPECT_EQ(chip->mapToGlobal(chip->cardRect().topLeft()), pointer) << "the card's top-left corner is at the pointer";
  testing::saveScreenshot(*chip, "sidebar_board_drag_chip");
  testing::saveScreenshot(*window, "sidebar_boards_list_dragging");

  // For a release the left button is the cause, and none is held any more.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(alpha->mapFromGlobal(pointer)), QPointF(pointer), Qt::LeftButton,
                 Qt::NoButton, {});
  QApplication::sendEvent(alpha, &up);
  settle();
  EXPECT_EQ(WindowDrag::current(), nullptr);
  EXPECT_FALSE(alpha->isFaded());
  // The one entry comes from the tap at the start of the test; a drag that also counted as a tap
  // would have added a second "b1".
  EXPECT_THAT(chosen, ElementsAreArray({"b1"})) << "the release that ends a drag is no tap";
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Adds what the folder tests need on top of the list: finding menus and dialogs, choosing their
// entries, and dragging a board onto a folder. The stored folders and boards are the same.
class BoardFoldersInTheListTest : public BoardsSidebarListTest {
 protected:
  // Matches the name exactly, so it also shows whether a rename was stored trimmed. Null means
  // that no such folder is on show.
  BoardFolderRow* folderRow(const std::string& name) const {
    for (BoardFolderRow* row : list->folderRows()) {
      if (row->header()->folder().name() == name) return row;
    }
    return nullptr;
  }
  // Null if no popup is open or if the open one is not a menu, so a test can also use it to prove
  // that a right click opened nothing.
  static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  // Separators have no text and are left out, so a test compares just the entries that can be
  // chosen.
  static std::vector<QString> entries(QMenu* menu) {
    std::vector<QString> texts;
    for (QAction* action : menu->actions()) {
      if (!action->text().isEmpty()) texts.push_back(action->text());
    }
    return texts;
  }
  // The entries are widgets placed in the menu, so the click goes to the widget as a user's would,
  // instead of triggering the action. The menu must not be null. A missing entry is recorded as a
  // failure, but the test goes on.
  void choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      auto* entry = qobject_cast<QWidgetAction*>(action);
      if (entry && action->text() == text) {
        click(entry->defaultWidget());
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
  }
  // Closed dialogs may still be children of the window for a while, so visibility decides.
  LibraryDialog* shownDialog() const {
    for (LibraryDialog* dialog : window->findChildren<LibraryDialog*>()) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }
  // Clicks the first button with exactly this text and returns at once, because the click may
  // close the dialog and the remaining buttons should not be touched after that.
  void press(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == text) {
        click(button);
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
  }
  // Gives no value both for a loose board and for an id that is not stored, so an empty result
  // alone does not prove that the board still exists.
  std::optional<std::string> folderOf(const std::string& id) {
    for (const Board& board : container.read(boardsProvider)) {
      if (board.id() == id) return board.folderId();
    }
    return std::nullopt;
  }
  // Drags the board's row onto the folder's head; release false: the board still hovers it.
  void dragBoardOnto(const QString& board, BoardFolderHeader* header, bool release = true) {
    BoardSidebarRow* row = boardRow(board);
    ASSERT_NE(row, nullptr);
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    // The target is mapped to the screen and back into the row, because the row that took the
    // press also receives the moves and the release, even when the pointer is over the folder.
    const QPoint target = header->mapToGlobal(header->rect().center());
    QMouseEvent move(QEvent::MouseMove, QPointF(row->mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(row, &move);
    // The drag is still running here, so the caller has to send the release to end it.
    if (!release) return;
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(row->mapFromGlobal(target)), QPointF(target), Qt::LeftButton,
                   Qt::NoButton, {});
    QApplication::sendEvent(row, &up);
    settle();
  }
};

TEST_F(BoardFoldersInTheListTest, ABoardDroppedOnACollapsedFolderMovesThereAndExpandsItOnItsOwnFolderNothing) {
  showList();
  window->resize(264, 300);
  // Folds the empty folder first, so that its being open after the drop shows that the drop
  // expanded it.
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed("f2");
  settle();

  dragBoardOnto("Chores", folderRow("Someday")->header(), false);
  EXPECT_TRUE(folderRow("Someday")->header()->isDragOver());
  testing::saveScreenshot(*window, "sidebar_folder_row_while_a_board_hovers");
  // The local position is left at zero, so just the global one points at the folder's head; the
  // drop has to be found from that.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(folderRow("Someday")->header()->mapToGlobal(QPoint(20, 17))),
                 Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(boardRow("Chores"), &up);
  settle();
  EXPECT_EQ(folderOf("b3"), "f2");
  EXPECT_FALSE(container.notifier(collapsedFoldersProvider).isCollapsed("f2"));
  // "Chores" has left the loose boards and stands indented under "Someday", now unfolded.
  EXPECT_THAT(shownRows(), ElementsAreArray({"Areas", "  Alpha", "  Big Plan", "Someday", "  Chores", "Lost board",
                                             "ALPINE trip"}));

  // Marks the end of the box's file. A drop on the board's own folder must write no key after this
  // point; comparing the folder id alone would miss a needless save of the same value.
  const std::int64_t before = boardsBox().box().file().writeOffset();
  dragBoardOnto("Alpha", folderRow("Areas")->header());
  EXPECT_THAT(testing::writtenKeysFrom(boardsBox().box(), before), ::testing::IsEmpty());
  EXPECT_EQ(folderOf("b1"), "f1");

  // Serves the picture, which is to show a folded folder beside an open one.
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed("f1");
  settle();
  testing::saveScreenshot(*window, "sidebar_boards_open_and_collapsed_folder");
}

TEST_F(BoardFoldersInTheListTest, AViewerGetsNoMenusAndNoDropButStillCollapsesAFolder) {
  // Set before the list is built, so this is a viewer's list from the start.
  container.notifier(listEditRightProvider).set(false);
  showList();
  QTest::mouseClick(folderRow("Areas")->header(), Qt::RightButton);
  QTest::mouseClick(boardRow("Chores"), Qt::RightButton);
  EXPECT_EQ(openMenu(), nullptr);
  // Asked directly, since a viewer cannot start a drag that would put the question to the folder.
  EXPECT_FALSE(folderRow("Areas")->header()->acceptsDrag(QStringLiteral("b3")));
  // Folding changes the view and not the boards, so it needs no right to edit.
  click(folderRow("Areas")->header());
  settle();
  EXPECT_TRUE(container.notifier(collapsedFoldersProvider).isCollapsed("f1"));
}

TEST_F(BoardFoldersInTheListTest, DeletingAFolderFromItsMenuAsksNothingAndRenamingStoresTheName) {
  // A third board in the folder, so the deletion below has to release several boards and not just
  // the first.
  board("b6", "Third", "f1");
  showList();
  QTest::mouseClick(folderRow("Areas")->header(), Qt::RightButton);
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_THAT(entries(menu), ElementsAreArray({"Rename", "Delete folder"}));
  choose(menu, "Rename");
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  // Typed with blanks around it; the lookup after the button press succeeds only if the stored
  // name is "Projects" without them.
  dialog->nameField()->setText(QStringLiteral("  Projects "));
  press(dialog, "Rename");
  ASSERT_NE(folderRow("Projects"), nullptr) << "stored trimmed";

  QTest::mouseClick(folderRow("Projects")->header(), Qt::RightButton);
  choose(openMenu(), "Delete folder");
  EXPECT_EQ(shownDialog(), nullptr) << "no question";
  // Deleting a folder keeps its boards: their folder id is cleared and they become loose ones.
  for (const char* id : {"b1", "b2", "b6"}) EXPECT_EQ(folderOf(id), std::nullopt) << id;
  EXPECT_EQ(folderRow("Projects"), nullptr);
}

TEST_F(BoardFoldersInTheListTest, ABoardsMenuRenamesDuplicatesAndAfterTheQuestionDeletes) {
  showList();
  QTest::mouseClick(boardRow("Chores"), Qt::RightButton);
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_THAT(entries(menu), ElementsAreArray({"Rename", "Duplicate", "Delete"}));
  choose(menu, "Rename");
  LibraryDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameField()->text(), "Chores");
  dialog->nameField()->setText(QStringLiteral("Errands"));
  // Return in the name field does the same as the dialog's button.
  QTest::keyClick(dialog->nameField(), Qt::Key_Return);
  settle();
  ASSERT_NE(boardRow("Errands"), nullptr);

  QTest::mouseClick(boardRow("Errands"), Qt::RightButton);
  choose(openMenu(), "Duplicate");
  ASSERT_NE(boardRow("Errands copy"), nullptr);

  // The renamed board is still b3, since a rename keeps the id. The card is added after the
  // duplicate was made, so it belongs to this board alone and no card may be left once the board
  // is deleted.
  container.notifier(tasksProvider).createTask("b3", "todo", "Buy milk");
  QTest::mouseClick(boardRow("Errands"), Qt::RightButton);
  choose(openMenu(), "Delete");
  dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  std::vector<QString> texts;
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
  // The dialog may hold further labels, so only these two are required. The number in the second
  // is the count of cards on the board, here the one just created.
  EXPECT_THAT(texts, ::testing::IsSupersetOf({QStringLiteral("Delete \"Errands\"?"), QStringLiteral("Its 1 card go with it.")}));
  press(dialog, "Delete");
  EXPECT_EQ(boardRow("Errands"), nullptr);
  EXPECT_TRUE(container.read(tasksProvider).empty()) << "its cards go with it";
}

// Lets the test set the active space before any list is built, so the rows can go from a team
// space to the personal one while on show.
class BoardRowPeerDotsTest : public BoardsSidebarListTest {
 protected:
  BoardRowPeerDotsTest() { testing::followTestActiveSpace(container); }
};

TEST_F(BoardRowPeerDotsTest, TheMembersOnABoardShowAtTheRowsEndAndTheNameEndsBeforeThem) {
  container.notifier(testing::testActiveSpace).set(testing::teamSpace("r1"));
  showList();
  // Both members are on b3 and none on another board, so one row gets dots and the others serve
  // for comparison.
  testing::feedPeers(container, {testing::peerAt(1, "u1", "Ada Lovelace", "b3"), testing::peerAt(2, "u2", "Grace", "b3")});
  BoardSidebarRow* row = boardRow("Chores");
  auto* dots = qobject_cast<PeerDots*>(row->trailing());
  ASSERT_NE(dots, nullptr);
  settle();
  ASSERT_TRUE(dots->isVisible());
  // The dots of two members take 15 by 9 px, end 8 px before the row's right edge and are centred
  // in the row's box; in a row 240 wide they would start at 217.
  EXPECT_EQ(dots->geometry(), QRect(row->width() - 8 - 15, (SidebarRow::kBoxHeight - 9) / 2, 15, 9));
  EXPECT_LE(row->labelRect().right(), dots->x());
  // "ALPINE trip" is a loose board like "Chores", so its label ends where that of "Chores" should
  // end without dots.
  const QRect fullLabel = boardRow("ALPINE trip")->labelRect();
  EXPECT_FALSE(boardRow("ALPINE trip")->trailing()->isVisible()) << "nobody on that board";

  // In the personal space the dots go and the name takes the whole row again.
  container.notifier(testing::testActiveSpace).set(testing::personalTestSpace());
  settle();
  EXPECT_FALSE(dots->isVisible());
  // Compares right edges only, which shows that the space held for the dots was given back to the
  // name.
  EXPECT_EQ(row->labelRect().right(), fullLabel.right());
}

}  // namespace
}  // namespace velmora
