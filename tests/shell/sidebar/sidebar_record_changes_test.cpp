// The open sidebar follows changes of its records that arrive at any moment, from the window's
// own holders or from the local API: before its first frame, between frames, on a hovered row
// and under an open menu or dialog of a row. Each step paints the panel at once, as the window
// would on its next frame, so a row that a change freed while something still reached it shows
// up here (under the sanitizers at once).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/api_router.h"
#include "app/api/build_api_router.h"
#include "app/boards/sidebar/views/board_folder_row.h"
#include "app/boards/sidebar/views/board_sidebar_dialogs.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/library/tree/library_actions.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/library/tree/views/library_dialogs.h"
#include "app/library/tree/views/library_row_views.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/shell/sidebar/sidebar_areas.h"
#include "app/shell/sidebar/views/boards_sidebar_list.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_panel_content.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/ui/widgets/sidebar_row.h"
#include "app/ui/widgets/toast.h"
#include "tests/shell/sidebar/sidebar_fixture.h"
#include "tests/support/route_request.h"

namespace velmora {
namespace {

constexpr int kFolders = 8;
constexpr int kPerFolder = 10;

class SidebarRecordChangesTest : public testing::SidebarTest {
 protected:
  SidebarRecordChangesTest() {
    buildApiRouter(apiRouter, container);
    // Folders of each area with their records, and as many outside any folder.
    for (int f = 0; f < kFolders; ++f) {
      mapFolders.push_back(container.notifier(foldersProvider).addFolder("Maps " + std::to_string(f))->id());
      boardFolders.push_back(
          container.notifier(foldersProvider).addFolder("Boards " + std::to_string(f), std::string(kBoardArea))->id());
    }
    for (int i = 0; i < kFolders * kPerFolder * 2; ++i) {
      std::optional<std::string> mapFolder;
      std::optional<std::string> boardFolder;
      if (i < kFolders * kPerFolder) {
        mapFolder = mapFolders[i % kFolders];
        boardFolder = boardFolders[i % kFolders];
      }
      maps.push_back(container.notifier(brainstormsProvider).addBrainstorm("map " + std::to_string(i), std::nullopt, mapFolder)->id());
      const Board board = *container.notifier(boardsProvider).createBoard("board " + std::to_string(i));
      container.notifier(boardsProvider).updateBoard(board.copyWith({.folderId = boardFolder}));
      boards.push_back(board.id());
    }
  }

  SidebarPanelContent* content() const { return frame->sidebarPanel()->content(); }
  BrainstormLibrary* library() const { return content()->library(); }
  BoardsSidebarList* boardsList() const { return content()->boardsList(); }

  // The frame with the panel open on the area, shown but before its first frame has run.
  void openSidebar(SidebarArea area) {
    router = std::make_unique<AppRouter>("/home");
    frame = std::make_unique<AppFrame>(container, *router, plainPages());
    frame->resize(1280, 720);
    selectSidebarArea(container, area);
    frame->show();
  }
  // What the window shows now, with every dialog over it.
  void paint() {
    frame->repaint();
    for (LibraryDialog* dialog : frame->findChildren<LibraryDialog*>()) {
      if (dialog->isVisible()) dialog->repaint();
    }
  }
  // A change, painted at once and after the frame that follows it (the rows it replaced freed).
  void step(const std::function<void()>& change) {
    change();
    paint();
    for (int i = 0; i < 2; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    paint();
  }

  int api(const char* method, const std::string& path, const nlohmann::ordered_json& body = nlohmann::ordered_json::object()) {
    const std::optional<ApiResponse> answer = testing::routeRequest(
        apiRouter, method, QByteArray::fromStdString(path), QByteArray::fromStdString(body.dump()));
    return answer ? answer->status : 0;
  }

  std::optional<Brainstorm> findMap(const std::string& id) {
    for (const Brainstorm& each : container.read(brainstormsProvider)) {
      if (each.id() == id) return each;
    }
    return std::nullopt;
  }
  std::optional<Board> findBoard(const std::string& id) {
    for (const Board& each : container.read(boardsProvider)) {
      if (each.id() == id) return each;
    }
    return std::nullopt;
  }
  std::optional<Folder> findFolder(const std::string& id) {
    for (const Folder& each : container.read(foldersProvider)) {
      if (each.id() == id) return each;
    }
    return std::nullopt;
  }
  SidebarRow* boardRow(const std::string& id) {
    for (SidebarRow* row : boardsList()->rows()) {
      if (row->content().label == QString::fromStdString(findName(id))) return row;
    }
    return nullptr;
  }
  std::string findName(const std::string& boardId) {
    for (const Board& each : container.read(boardsProvider)) {
      if (each.id() == boardId) return each.name();
    }
    return {};
  }
  static void hover(QWidget* row) {
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(row->mapToGlobal(QPoint(10, 10))));
    QApplication::sendEvent(row, &enter);
  }

  // The rows shown are those of the holders: every brainstorm and board by its name, and no other.
  void expectRowsOfTheHolders() {
    std::vector<std::string> shownMaps;
    for (LibraryRowView* view : library()->rowViews()) {
      if (auto* row = dynamic_cast<BrainstormRowView*>(view)) shownMaps.push_back(row->row().brainstorm.name());
    }
    std::vector<std::string> storedMaps;
    for (const Brainstorm& each : container.read(brainstormsProvider)) storedMaps.push_back(each.name());
    std::ranges::sort(shownMaps);
    std::ranges::sort(storedMaps);
    EXPECT_EQ(shownMaps, storedMaps);
    std::vector<std::string> shownBoards;
    for (SidebarRow* row : boardsList()->rows()) shownBoards.push_back(row->content().label.toStdString());
    std::vector<std::string> storedBoards;
    for (const Board& each : container.read(boardsProvider)) storedBoards.push_back(each.name());
    std::ranges::sort(shownBoards);
    std::ranges::sort(storedBoards);
    EXPECT_EQ(shownBoards, storedBoards);
  }

  ApiRouter apiRouter;
  std::vector<std::string> mapFolders;
  std::vector<std::string> boardFolders;
  std::vector<std::string> maps;
  std::vector<std::string> boards;
};

TEST_F(SidebarRecordChangesTest, RowsFollowRenamesMovesAndDeletesAtAnyMomentFromTheHoldersAndTheApi) {
  openSidebar(SidebarArea::brainstorm);
  BrainstormListNotifier& mapHolder = container.notifier(brainstormsProvider);
  BoardListNotifier& boardHolder = container.notifier(boardsProvider);
  // Before the first frame: records are renamed, moved between folders and deleted.
  step([&] {
    for (int i = 0; i < 20; ++i) mapHolder.updateBrainstorm(findMap(maps[i])->copyWith({.name = "renamed " + std::to_string(i)}));
  });
  step([&] { mapHolder.moveBrainstorm(maps[20], mapFolders[3]); });
  step([&] { mapHolder.deleteBrainstorm(maps[21]); });
  step([&] { boardHolder.deleteBoard(boards[0]); });
  // During the first frames, a row under the pointer goes, folders collapse and go with what
  // they hold, the API deletes and moves brainstorms and deletes boards and folders.
  QCoreApplication::processEvents();
  for (int i = 22; i < 64; i += 6) {
    step([&] {
      for (LibraryRowView* view : library()->rowViews()) {
        if (auto* row = dynamic_cast<BrainstormRowView*>(view); row && row->row().brainstorm.id() == maps[i]) hover(row);
      }
      EXPECT_EQ(api("DELETE", "/brainstorms/" + maps[i]), 200);
    });
    step([&] { EXPECT_EQ(api("PATCH", "/brainstorms/" + maps[i + 1] + "/folder", {{"folderId", mapFolders[i % kFolders]}}), 200); });
    step([&] { mapHolder.updateBrainstorm(findMap(maps[i + 2])->copyWith({.name = "changed " + std::to_string(i)})); });
  }
  step([&] { container.notifier(collapsedFoldersProvider).toggleFolderCollapsed(mapFolders[1]); });
  step([&] { deleteFolderTree(container, mapFolders[1]); });
  step([&] { EXPECT_EQ(api("DELETE", "/folders/" + mapFolders[2]), 200); });

  // The boards area, switched to while its rows change.
  step([&] { selectSidebarArea(container, SidebarArea::boards); });
  for (int i = 1; i < 43; i += 6) {
    step([&] {
      if (SidebarRow* row = boardRow(boards[i])) hover(row);
      EXPECT_EQ(api("DELETE", "/boards/" + boards[i]), 200);
    });
    step([&] { boardHolder.updateBoard(findBoard(boards[i + 1])->copyWith({.name = "renamed board " + std::to_string(i)})); });
    step([&] { boardHolder.updateBoard(findBoard(boards[i + 2])->copyWith({.folderId = boardFolders[i % kFolders]})); });
  }
  step([&] { container.notifier(collapsedFoldersProvider).toggleFolderCollapsed(boardFolders[4]); });
  step([&] { container.notifier(foldersProvider).deleteFolder(boardFolders[4]); });
  // A search narrows the rows while they go.
  step([&] { boardsList()->setQuery("board 1"); });
  step([&] { boardHolder.deleteBoard(boards[100]); });
  step([&] { boardsList()->setQuery(QString()); });
  expectRowsOfTheHolders();
}

// A row's menu and the dialogs it opens, while their record goes or changes elsewhere: the menu
// goes with the row or does nothing, a rename or delete dialog of a gone record closes and says
// so, and a rename of a record that changed elsewhere keeps that change.
TEST_F(SidebarRecordChangesTest, MenusAndDialogsOfARowFollowTheirRecordAndBringNothingDeletedBack) {
  openSidebar(SidebarArea::boards);
  settle();
  BoardListNotifier& boardHolder = container.notifier(boardsProvider);
  BrainstormListNotifier& mapHolder = container.notifier(brainstormsProvider);

  // A board's menu open as its board goes through the API.
  SidebarRow* row = boardRow(boards[150]);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->hasContextMenu());
  row->content().onContextMenu(row->mapToGlobal(row->rect().center()));
  settle();
  QPointer<QMenu> menu = frame->findChild<QMenu*>();
  ASSERT_TRUE(menu);
  step([&] { EXPECT_EQ(api("DELETE", "/boards/" + boards[150]), 200); });
  EXPECT_TRUE(!menu || !menu->isVisible()) << "the menu of a gone row closes";

  struct Case {
    const char* what;
    std::function<LibraryDialog*()> open;
    std::function<void()> removeRecord;
    std::function<bool()> recordStored;
    const char* message;
  };
  const std::vector<Case> cases{
      {"rename board", [&] { return showRenameBoardDialog(frame.get(), container, *findBoard(boards[151])); },
       [&] { EXPECT_EQ(api("DELETE", "/boards/" + boards[151]), 200); },
       [&] { return findBoard(boards[151]).has_value(); }, "This board was deleted"},
      {"delete board", [&] { return showDeleteBoardDialog(frame.get(), container, *findBoard(boards[152])); },
       [&] { boardHolder.deleteBoard(boards[152]); }, [&] { return findBoard(boards[152]).has_value(); },
       "This board was deleted"},
      {"rename brainstorm", [&] { return showRenameBrainstormDialog(frame.get(), container, *findMap(maps[151])); },
       [&] { EXPECT_EQ(api("DELETE", "/brainstorms/" + maps[151]), 200); },
       [&] { return findMap(maps[151]).has_value(); }, "This brainstorm was deleted"},
      {"delete brainstorm",
       [&] { return confirmDeleteBrainstorm(frame.get(), container, *findMap(maps[152]), container.read(brainstormsProvider)); },
       [&] { mapHolder.deleteBrainstorm(maps[152]); }, [&] { return findMap(maps[152]).has_value(); },
       "This brainstorm was deleted"},
      {"rename folder",
       [&] { return showFolderNameDialog(frame.get(), container, std::nullopt, findFolder(mapFolders[5])); },
       [&] { EXPECT_EQ(api("DELETE", "/folders/" + mapFolders[5]), 200); },
       [&] { return findFolder(mapFolders[5]).has_value(); }, "This folder was deleted"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    QPointer<LibraryDialog> dialog = each.open();
    settle();
    if (QLineEdit* field = dialog->findChild<QLineEdit*>()) field->setText("Typed, then deleted");
    step(each.removeRecord);
    settle();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "a dialog of a gone record closes";
    ASSERT_NE(currentToast(frame.get()), nullptr);
    EXPECT_EQ(currentToast(frame.get())->text(), each.message);
    EXPECT_FALSE(each.recordStored()) << "nothing brings it back";
  }

  // Renamed while the API files the record into a folder: the name being typed keeps its text
  // and selection through the change, and both changes are kept.
  QPointer<LibraryDialog> boardRename = showRenameBoardDialog(frame.get(), container, *findBoard(boards[153]));
  QPointer<LibraryDialog> mapRename = showRenameBrainstormDialog(frame.get(), container, *findMap(maps[153]));
  settle();
  for (LibraryDialog* dialog : {mapRename.data(), boardRename.data()}) {
    QLineEdit* field = dialog->findChild<QLineEdit*>();
    field->setText("Kept nam");
    field->setSelection(5, 3);  // "nam"
  }
  step([&] {
    boardHolder.updateBoard(findBoard(boards[153])->copyWith({.folderId = boardFolders[0]}));
    EXPECT_EQ(api("PATCH", "/brainstorms/" + maps[153] + "/folder", {{"folderId", mapFolders[0]}}), 200);
  });
  for (LibraryDialog* dialog : {mapRename.data(), boardRename.data()}) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    QLineEdit* field = dialog->findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), "Kept nam");
    EXPECT_EQ(field->selectedText(), "nam");
    field->setText("Kept name");
    // The confirming button is the dialog's last.
    click(dialog->findChildren<QPushButton*>().back());
    settle();
  }
  EXPECT_EQ(findBoard(boards[153])->name(), "Kept name");
  EXPECT_EQ(findBoard(boards[153])->folderId(), boardFolders[0]);
  EXPECT_EQ(findMap(maps[153])->name(), "Kept name");
  EXPECT_EQ(findMap(maps[153])->folderId(), mapFolders[0]);
  expectRowsOfTheHolders();
}

}  // namespace
}  // namespace velmora
