#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

class QWidget;

namespace velmora {

class LibraryDialog;
class StateContainer;

// The library's dialogs, each shown over the window of `context` and returned at once; every
// change happens when a button (or Enter, where it counts) is pressed.

// Creates a brainstorm named as typed (blanks too; an empty name keeps the dialog open).
LibraryDialog* showNewBrainstormDialog(QWidget* context, StateContainer& container, const std::string& name = {},
                                       const std::optional<std::string>& folderId = std::nullopt);

// A new folder under the parent, or a rename of folderToRename; the name is trimmed.
LibraryDialog* showFolderNameDialog(QWidget* context, StateContainer& container,
                                    const std::optional<std::string>& parentId = std::nullopt,
                                    const std::optional<Folder>& folderToRename = std::nullopt);

// Renames as typed; Enter in the field does nothing.
LibraryDialog* showRenameBrainstormDialog(QWidget* context, StateContainer& container, const Brainstorm& brainstorm);

LibraryDialog* confirmDeleteFolder(QWidget* context, StateContainer& container, const Folder& folder);

// listAtMenuOpen: the brainstorm list that the menu took when it opened.
LibraryDialog* confirmDeleteBrainstorm(QWidget* context, StateContainer& container, const Brainstorm& brainstorm,
                                       const std::vector<Brainstorm>& listAtMenuOpen);

}  // namespace velmora
