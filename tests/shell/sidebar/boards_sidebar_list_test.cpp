// The boards list of the sidebar over a real profile: which rows it shows for a query, who may
// drag and open the menu, and the drag of a board row.
#include "app/shell/sidebar/views/boards_sidebar_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/boards/holders/board_list_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/library/holders/collapsed_folders_notifier.h"
#include "app/library/holders/folder_list_notifier.h"
#include "app/shell/sidebar/views/board_drag_chip.h"
#include "app/shell/sidebar/views/board_sidebar_row.h"
#include "app/ui/drag/window_drag.h"
#include "tests/boards/holders/board_records.h"
#include "tests/shell/sidebar/sidebar_fixture.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

inline const StateProvider<bool> listEditRightProvider{[](Ref&) { return true; }};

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
    container.notifier(foldersProvider).reloadFolders();
  }

  void folder(std::string id, std::string name) {
    container.read(folderRepositoryProvider)
        .saveFolder(Folder({.id = std::move(id), .name = std::move(name), .colorIndex = 0, .createdAt = DateTime::now(),
                            .parentFolderId = std::nullopt, .spaceId = std::nullopt, .area = "board"}));
  }
  void board(std::string id, std::string name, std::optional<std::string> folderId = std::nullopt) {
    container.notifier(boardsProvider)
        .updateBoard(testing::boardWithColumns(std::move(id), {"todo"}).copyWith({.name = name, .folderId = folderId}));
  }

  BoardsSidebarList& showList() {
    window = std::make_unique<QWidget>();
    window->resize(264, 400);
    list = new BoardsSidebarList(container, [this](const std::string& id) { chosen.push_back(id); }, window.get());
    list->setGeometry(window->rect());
    window->show();
    settle();
    return *list;
  }

  // Each row as its indent and label, "  " standing for the 16 px of a board inside a folder.
  std::vector<std::string> shownRows() const {
    std::vector<std::string> shown;
    for (SidebarRow* row : list->rows()) {
      shown.push_back((row->content().indent > 0 ? "  " : "") + row->content().label.toStdString());
    }
    return shown;
  }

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
  const Case cases[] = {
      // Every folder, the empty one too, before the loose boards; the orphan among those.
      {"", {"Areas", "  Alpha", "  Big Plan", "Someday", "Chores", "Lost board", "ALPINE trip"}},
      // A blank is a character like any other: it is not trimmed away.
      {" ", {"Big Plan", "Lost board", "ALPINE trip"}},
      {"alp", {"Alpha", "ALPINE trip"}},
      {"ALP", {"Alpha", "ALPINE trip"}},
      {"zzz", {}},
  };
  showList();
  for (const Case& each : cases) {
    list->setQuery(QString::fromUtf8(each.query));
    EXPECT_THAT(shownRows(), ElementsAreArray(each.rows)) << "query \"" << each.query << "\"";
  }
}

TEST_F(BoardsSidebarListTest, ACollapsedFolderHidesItsBoardsAndATapOnItsRowTogglesIt) {
  showList();
  click(list->rows().front());  // "Areas"
  settle();
  EXPECT_THAT(shownRows(), ElementsAreArray({"Areas", "Someday", "Chores", "Lost board", "ALPINE trip"}));
  EXPECT_TRUE(container.notifier(collapsedFoldersProvider).isCollapsed("f1"));
  click(list->rows().front());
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
  const Case cases[] = {
      {true, "", true, true},
      {true, "a", false, true},
      {false, "", false, false},
      {false, "a", false, false},
  };
  showList();
  for (const Case& each : cases) {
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
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(20, 0)), alpha->mapToGlobal(QPointF(start + QPoint(20, 0))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(alpha, &move);
    EXPECT_EQ(WindowDrag::current() != nullptr, each.draggable);
    if (WindowDrag* drag = WindowDrag::current()) drag->cancel();
    QTest::mouseRelease(alpha, Qt::LeftButton, {}, start);
    settle();
  }
}

TEST_F(BoardsSidebarListTest, ADraggedRowStaysFadedWhileTheChipFollowsThePointerAndATapChoosesTheBoard) {
  showList();
  container.notifier(selectedBoardIdProvider).set("b3");
  settle();
  BoardSidebarRow* alpha = boardRow("Alpha");
  ASSERT_NE(alpha, nullptr);
  click(alpha);
  EXPECT_THAT(chosen, ElementsAreArray({"b1"}));
  EXPECT_TRUE(boardRow("Chores")->content().selected);

  alpha = boardRow("Alpha");
  const QPoint start = alpha->rect().center();
  const QPoint pointer = alpha->mapToGlobal(start + QPoint(30, 40));
  QTest::mousePress(alpha, Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, QPointF(alpha->mapFromGlobal(pointer)), QPointF(pointer), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(alpha, &move);

  WindowDrag* drag = WindowDrag::current();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(std::get<QString>(drag->payload()), "b1") << "the drag carries the board's id as text";
  EXPECT_TRUE(alpha->isFaded());
  auto* chip = qobject_cast<BoardDragChip*>(drag->feedback());
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->name(), "Alpha");
  EXPECT_EQ(chip->mapToGlobal(chip->cardRect().topLeft()), pointer) << "the card's top-left corner is at the pointer";
  testing::saveScreenshot(*chip, "sidebar_board_drag_chip");
  testing::saveScreenshot(*window, "sidebar_boards_list_dragging");

  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(alpha->mapFromGlobal(pointer)), QPointF(pointer), Qt::LeftButton,
                 Qt::NoButton, {});
  QApplication::sendEvent(alpha, &up);
  settle();
  EXPECT_EQ(WindowDrag::current(), nullptr);
  EXPECT_FALSE(alpha->isFaded());
  EXPECT_THAT(chosen, ElementsAreArray({"b1"})) << "the release that ends a drag is no tap";
}

}  // namespace
}  // namespace velmora
