#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/brainstorm.h"

namespace velmora {

// A drop on a folder row (target: the folder) or on the root zone (target: none): folder data
// moves that folder under the target (a move into its own subtree is refused by the holder),
// any other data moves that brainstorm to the end of the target.
void handleLibraryDrop(StateContainer& container, std::string_view data, const std::optional<std::string>& target);

// Deletes the folder with every subfolder below it, their brainstorms and those brainstorms'
// nodes; a doomed selection moves to the first brainstorm that stays. Nothing at all for a
// viewer: the nodes would go before the holders refuse the records, and sync would push that.
void deleteFolderTree(StateContainer& container, const std::string& folderId);

// The brainstorm menu's delete, with what the menu saw when it opened: the list then and
// whether this brainstorm was the selected one when the dialog opened. Nothing for a viewer.
void deleteBrainstormFromMenu(StateContainer& container, const std::string& brainstormId, bool wasSelected,
                              const std::vector<Brainstorm>& listAtMenuOpen);

// A new brainstorm named as typed in the folder (expanded then), which becomes the selection.
void createBrainstormFromDialog(StateContainer& container, const std::string& name,
                                const std::optional<std::string>& folderId);

// The folder dialog's save: the trimmed name, a new brainstorm folder under the parent (which
// is expanded then) or a rename of folderToRename. False, and nothing stored, for a blank name.
bool submitFolderName(StateContainer& container, std::string_view name, const std::optional<std::string>& parentId,
                      const std::optional<std::string>& folderToRename);

}  // namespace velmora
