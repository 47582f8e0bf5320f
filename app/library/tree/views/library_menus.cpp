/*
 * Builds the library's popup menus: each public function lists its entries, and one shared
 * function styles, fills and shows them. An entry's action copies the ids or records it needs when
 * the menu is built, and is handed the library only when it runs. The functions return while the
 * menu is still open, so the work happens later, in the dialogs, the transfer functions or the
 * notifiers that the actions call.
 */
#include "app/library/tree/views/library_menus.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <vector>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/node_copies.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/library/tree/views/library_dialogs.h"
#include "app/library/tree/views/library_transfer_actions.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/danger_menu_entry.h"

namespace velmora {
namespace {

// One line of a menu. The two flags are given by position at the end of the braces, so `false,
// true` is an ordinary entry under a divider and `true, true` a destructive one under a divider.
struct MenuEntry {
  QString text;
  icons::Icon icon;
  std::function<void(BrainstormLibrary&)> action;
  bool destructive = false;
  bool dividerBefore = false;
};

// Shows the menu without waiting for a choice, so nothing local to this call or its caller may be
// used by the actions afterwards. The library is the menu's parent: an open menu goes with it.
QMenu* popupMenu(BrainstormLibrary& library, const std::vector<MenuEntry>& entries, const QPoint& at) {
  const ThemePreset& preset = paletteOf(&library).preset;
  auto* menu = new QMenu(&library);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The colour numbers follow the argument order, not the order in the text: %2 serves both the
  // border and the separator, %3 the hover and %4 the text.
  menu->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px; }"
                                     "QMenu::item { color: %4; padding: 6px 16px 6px 8px; border-radius: 6px; }"
                                     "QMenu::item:selected { background: %3; }"
                                     "QMenu::separator { height: 1px; background: %2; margin: 4px 6px; }")
                          .arg(preset.surface.name(), preset.border.name(), preset.raisedStrong.name(), preset.text.name()));
  const QPointer<BrainstormLibrary> shown(&library);
  for (const MenuEntry& entry : entries) {
    if (entry.dividerBefore) menu->addSeparator();
    QAction* action = nullptr;
    if (entry.destructive) {
      // In line with this menu's items: 4 px of menu padding, 8 px of item padding, rounded hover.
      action = addDangerMenuEntry(*menu, entry.icon, entry.text,
                                  {.iconLeft = 3, .textLeft = 28, .height = 32, .hoverRadius = 6,
                                   .hover = preset.raisedStrong});
    } else {
      action = menu->addAction(makeIcon(entry.icon, preset.textSecondary, 16), entry.text);
    }
    // The action is copied into the connection because `entries` belongs to the caller and is gone
    // by the time the user chooses. With the menu as context, the connection ends with it.
    QObject::connect(action, &QAction::triggered, menu, [shown, run = entry.action] {
      if (shown) run(*shown);
    });
  }
  menu->popup(at);
  return menu;
}

}  // namespace

// Gives three entries for creationOnly and six otherwise. Edit rights are not asked here; the
// folder row checks mayEdit before it calls. Export, Rename and Delete keep the whole folder
// record as it was at opening, while the creation entries need only its id.
QMenu* showFolderMenu(BrainstormLibrary& library, const Folder& folder, const QPoint& at, bool creationOnly) {
  std::vector<MenuEntry> entries{
      {QStringLiteral("New brainstorm"), icons::newBrainstorm,
       [id = folder.id()](BrainstormLibrary& lib) { lib.newBrainstorm(id); }},
      {QStringLiteral("New folder"), icons::newFolder,
       [id = folder.id()](BrainstormLibrary& lib) { showFolderNameDialog(&lib, lib.container(), id); }},
      {QStringLiteral("Import\u2026"), icons::import, [id = folder.id()](BrainstormLibrary& lib) { runImport(lib, id); }},
  };
  if (!creationOnly) {
    entries.push_back({QStringLiteral("Export\u2026"), icons::exportFile,
                       [folder](BrainstormLibrary& lib) { exportFolderFromLibrary(lib, folder); }});
    // No parent but a folder to rename: this pair of arguments turns the naming dialog into a
    // rename.
    entries.push_back({QStringLiteral("Rename"), icons::edit,
                       [folder](BrainstormLibrary& lib) { showFolderNameDialog(&lib, lib.container(), std::nullopt, folder); },
                       false, true});
    entries.push_back({QStringLiteral("Delete"), icons::trash,
                       [folder](BrainstormLibrary& lib) { confirmDeleteFolder(&lib, lib.container(), folder); }, true,
                       true});
  }
  return popupMenu(library, entries, at);
}

// The copied list serves Delete alone. Duplicate keeps just the id and fetches its notifiers when
// chosen.
QMenu* showBrainstormEntryMenu(BrainstormLibrary& library, const Brainstorm& brainstorm, const QPoint& at) {
  // What the actions work on is taken now, as the menu opens.
  const std::vector<Brainstorm> listAtOpen = library.container().read(brainstormsProvider);
  std::vector<MenuEntry> entries{
      {QStringLiteral("Rename"), icons::edit,
       [brainstorm](BrainstormLibrary& lib) { showRenameBrainstormDialog(&lib, lib.container(), brainstorm); }},
      {QStringLiteral("Duplicate"), icons::duplicate,
       [id = brainstorm.id()](BrainstormLibrary& lib) {
         StateContainer& container = lib.container();
         container.notifier(brainstormsProvider)
             .duplicateBrainstorm(id, nodeOperationsOf(container.notifier(nodesProvider)));
       }},
      {QStringLiteral("Export\u2026"), icons::exportFile,
       [brainstorm](BrainstormLibrary& lib) { exportBrainstormFromLibrary(lib, brainstorm); }},
      {QStringLiteral("Delete"), icons::trash,
       [brainstorm, listAtOpen](BrainstormLibrary& lib) {
         confirmDeleteBrainstorm(&lib, lib.container(), brainstorm, listAtOpen);
       },
       true, true},
  };
  return popupMenu(library, entries, at);
}

// Offers the folder menu's creation entries without a folder: std::nullopt, or the dialog's
// default parent, stands where the folder id would be, so the actions capture nothing.
QMenu* showBrainstormNewMenu(BrainstormLibrary& library, const QPoint& at) {
  const std::vector<MenuEntry> entries{
      {QStringLiteral("New brainstorm"), icons::newBrainstorm,
       [](BrainstormLibrary& lib) { lib.newBrainstorm(std::nullopt); }},
      {QStringLiteral("New folder"), icons::newFolder,
       [](BrainstormLibrary& lib) { showFolderNameDialog(&lib, lib.container()); }},
      {QStringLiteral("Import\u2026"), icons::import, [](BrainstormLibrary& lib) { runImport(lib, std::nullopt); },
       false, true},
  };
  return popupMenu(library, entries, at);
}

}  // namespace velmora
