/*
 * Carries out the edits that the library's drops, menus and dialogs ask for, by calling the
 * notifiers in the state container. The deletes check the edit right first, then move the
 * selection, then remove nodes before the brainstorm that owns them. The folder delete works from
 * lists copied before the first change, because each notifier call can alter what the providers
 * return.
 */
#include "app/library/tree/library_actions.h"

#include <algorithm>
#include <set>

#include "app/platform/unicode_text.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/tree/library_tree.h"

namespace velmora {
namespace {

// Collects the folder and its descendants by passing over the list until a pass adds nothing, so
// the order of the list does not matter. With C (under B) listed before B (under A), starting at
// A: the first pass skips C and adds B, the second adds C, the third adds nothing and ends. A
// folder already in seen is skipped, so a loop of parent links ends too.
std::vector<std::string> subtreeOf(const std::string& folderId, const std::vector<Folder>& folders) {
  std::vector<std::string> doomed{folderId};
  std::set<std::string> seen{folderId};
  for (bool added = true; added;) {
    added = false;
    for (const Folder& folder : folders) {
      if (seen.contains(folder.id()) || !folder.parentFolderId() || !seen.contains(*folder.parentFolderId())) continue;
      doomed.push_back(folder.id());
      seen.insert(folder.id());
      added = true;
    }
  }
  return doomed;
}

}  // namespace

void handleLibraryDrop(StateContainer& container, std::string_view data, const std::optional<std::string>& target) {
  if (const std::optional<std::string> folderId = draggedFolderId(data)) {
    container.notifier(foldersProvider).moveFolder(*folderId, target);
  } else {
    container.notifier(brainstormsProvider).moveBrainstorm(data, target);
  }
}

void deleteFolderTree(StateContainer& container, const std::string& folderId) {
  if (isReadOnly(container)) return;
  const std::vector<std::string> doomedFolders = subtreeOf(folderId, container.read(brainstormFoldersProvider));
  const std::set<std::string> doomedSet(doomedFolders.begin(), doomedFolders.end());
  const auto isDoomed = [&](const Brainstorm& b) { return b.folderId() && doomedSet.contains(*b.folderId()); };

  // A copy, not a reference: the survivor is looked up in it, and the deletes below change the
  // provider's own list.
  const std::vector<Brainstorm> brainstorms = container.read(brainstormsProvider);
  std::vector<std::string> doomedBrainstorms;
  for (const Brainstorm& b : brainstorms) {
    if (isDoomed(b)) doomedBrainstorms.push_back(b.id());
  }

  // The selection moves before anything is deleted, so it does not point at a removed brainstorm
  // in between. With no brainstorm left outside the doomed folders it becomes none.
  auto& selection = container.notifier(selectedBrainstormIdProvider);
  const std::optional<std::string> selected = selection.state();
  if (selected && std::find(doomedBrainstorms.begin(), doomedBrainstorms.end(), *selected) != doomedBrainstorms.end()) {
    const auto survivor = std::find_if(brainstorms.begin(), brainstorms.end(), [&](const Brainstorm& b) { return !isDoomed(b); });
    selection.set(survivor == brainstorms.end() ? std::nullopt : std::optional(survivor->id()));
  }
  for (const std::string& id : doomedBrainstorms) {
    container.notifier(nodesProvider).deleteNodesOfBrainstorm(id);
    container.notifier(brainstormsProvider).deleteBrainstorm(id);
  }
  // Folders go last, once the brainstorms in them are gone.
  container.notifier(foldersProvider).deleteFolders(doomedFolders);
}

void deleteBrainstormFromMenu(StateContainer& container, const std::string& brainstormId, bool wasSelected,
                              const std::vector<Brainstorm>& listAtMenuOpen) {
  if (isReadOnly(container)) return;
  if (wasSelected) {
    std::optional<std::string> next;
    // With X and Y in the list, deleting X selects Y; with X alone, next stays empty and the
    // selection is cleared.
    if (listAtMenuOpen.size() > 1) {
      const auto other = std::find_if(listAtMenuOpen.begin(), listAtMenuOpen.end(),
                                      [&](const Brainstorm& b) { return b.id() != brainstormId; });
      if (other != listAtMenuOpen.end()) next = other->id();
    }
    container.notifier(selectedBrainstormIdProvider).set(next);
  }
  container.notifier(nodesProvider).deleteNodesOfBrainstorm(brainstormId);
  container.notifier(brainstormsProvider).deleteBrainstorm(brainstormId);
}

void createBrainstormFromDialog(StateContainer& container, const std::string& name,
                                const std::optional<std::string>& folderId) {
  const std::optional<Brainstorm> created =
      container.notifier(brainstormsProvider).addBrainstorm(name, std::nullopt, folderId);
  // Without a created record there is no id to select, and the folder keeps its collapsed state.
  if (!created) return;
  if (folderId) container.notifier(collapsedFoldersProvider).expandFolder(*folderId);
  container.notifier(selectedBrainstormIdProvider).set(created->id());
}

bool submitFolderName(StateContainer& container, std::string_view name, const std::optional<std::string>& parentId,
                      const std::optional<std::string>& folderToRename) {
  std::string trimmed = trimWhiteSpace(name);
  if (trimmed.empty()) return false;
  // A rename takes precedence: parentId is not looked at when folderToRename is set.
  if (folderToRename) {
    container.notifier(foldersProvider).renameFolder(*folderToRename, std::move(trimmed));
    return true;
  }
  // Still true when no folder was added: false is kept for a blank name, which the folder dialog
  // answers by staying open. The parent is expanded just for a folder that exists.
  if (!container.notifier(foldersProvider).addFolder(std::move(trimmed), std::string(kBrainstormArea), parentId)) {
    return true;
  }
  if (parentId) container.notifier(collapsedFoldersProvider).expandFolder(*parentId);
  return true;
}

}  // namespace velmora
