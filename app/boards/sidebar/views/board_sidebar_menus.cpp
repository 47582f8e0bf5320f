/*
 * Puts together the sidebar's menus and maps a chosen entry to its action. showSidebarMenu() hands
 * the entry's value string to a lambda, which compares it and treats what is left over as the last
 * case; the strings in the item list and in the comparisons must therefore agree, and a new entry
 * needs a branch of its own. The lambdas run after these functions have returned, so they hold
 * records by value, and the container they refer to must outlive the menu.
 */
#include "app/boards/sidebar/views/board_sidebar_menus.h"

#include <QPointer>

#include <algorithm>
#include <vector>

#include "app/boards/sidebar/board_sidebar_actions.h"
#include "app/boards/sidebar/views/board_sidebar_dialogs.h"
#include "app/boards/sidebar/views/sidebar_menu.h"
#include "app/boards/views/new_board_dialog.h"
#include "app/core/state_container.h"
#include "app/data/records/board.h"
#include "app/data/records/folder.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/ui/widgets/plain_dialog_route.h"

namespace velmora {

QMenu* showBoardsAddMenu(QWidget* anchor, StateContainer& container) {
  const SidebarMenuItems items{
      SidebarMenuItem{icons::board, QStringLiteral("New board"), QStringLiteral("board")},
      SidebarMenuItem{icons::newFolder, QStringLiteral("New folder"), QStringLiteral("folder")},
  };
  // For a button 32 px high this is the point (0, 36) in its own coordinates, mapped to the screen
  // because the menu is placed in global ones.
  const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
  return showSidebarMenu(anchor, items, below, [anchor, &container](const QString& value) {
    if (value == QStringLiteral("board")) {
      showNewBoardDialog(anchor, container);
      return;
    }
    showNamePrompt(anchor, QStringLiteral("Create"), QStringLiteral("New folder"), QString(),
                   [&container](std::optional<QString> name) {
                     // A cancelled prompt gives none and a blank one an empty string; neither
                     // makes a folder.
                     if (name && !name->isEmpty()) {
                       container.notifier(foldersProvider).addFolder(name->toStdString(), std::string(kBoardArea));
                     }
                   });
  });
}

QMenu* showBoardFolderMenu(QWidget* opener, StateContainer& container, const Folder& folder, QPoint at) {
  const SidebarMenuItems items{
      SidebarMenuItem{icons::edit, QStringLiteral("Rename"), QStringLiteral("rename")},
      std::nullopt,
      SidebarMenuItem{icons::trash, QStringLiteral("Delete folder"), QStringLiteral("delete"), true},
  };
  return showSidebarMenu(opener, items, at, [opener, &container, folder](const QString& value) {
    if (value == QStringLiteral("delete")) {
      deleteBoardFolder(container, folder.id());
      return;
    }
    LibraryDialog* prompt = showNamePrompt(
        opener, QStringLiteral("Rename"), QStringLiteral("Rename folder"), QString::fromStdString(folder.name()),
        [&container, id = folder.id()](std::optional<QString> name) {
          // An unchanged name is stored as well: the folder record is written again.
          if (name && !name->isEmpty()) container.notifier(foldersProvider).renameFolder(id, name->toStdString());
        });
    // The folder can vanish while its name is being typed. Watching the list closes the prompt
    // then, so that no name is confirmed for a folder that is gone.
    closeWhenRecordGoes(
        prompt, container, foldersProvider,
        [id = folder.id()](const std::vector<Folder>& folders) {
          return std::ranges::any_of(folders, [&](const Folder& each) { return each.id() == id; });
        },
        QStringLiteral("This folder was deleted"));
  });
}

QMenu* showBoardMenu(QWidget* opener, StateContainer& container, const Board& board, QPoint at) {
  const SidebarMenuItems items{
      SidebarMenuItem{icons::edit, QStringLiteral("Rename"), QStringLiteral("rename")},
      SidebarMenuItem{icons::duplicate, QStringLiteral("Duplicate"), QStringLiteral("duplicate")},
      std::nullopt,
      SidebarMenuItem{icons::trash, QStringLiteral("Delete"), QStringLiteral("delete"), true},
  };
  // The board is copied as it was when the menu opened, so the rename field and the duplicate
  // start from that state even if the list has changed since.
  return showSidebarMenu(opener, items, at, [opener, &container, board](const QString& value) {
    if (value == QStringLiteral("rename")) {
      showRenameBoardDialog(opener, container, board);
    } else if (value == QStringLiteral("duplicate")) {
      duplicateBoard(container, board);
    } else {
      showDeleteBoardDialog(opener, container, board);
    }
  });
}

}  // namespace velmora
