/*
 * Writes folder changes to the repository and then rebuilds the state from it: all stored folders,
 * sorted by lower-cased name and filtered to the current space. The changing methods first check
 * the edit right. Moves look parents up in the repository and use `wouldNestInItself` to refuse
 * cycles, while deleting one folder finds its children in the state and so handles those of the
 * current space.
 */
#include "app/model/library/folder_list_notifier.h"

#include <algorithm>

#include "app/platform/unicode_text.h"
#include "app/data/providers/current_space_filter.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/library/folder_tree.h"

namespace velmora {
namespace {

const std::optional<std::string>& spaceIdOfFolder(const Folder& folder) { return folder.spaceId(); }

Folder withName(const Folder& folder, std::string name) {
  Folder::Fields fields = folder.fields();
  fields.name = std::move(name);
  return Folder(std::move(fields));
}

// Rebuilt from the complete fields, so a parent of none is really set and puts the folder at the
// root.
Folder withParent(const Folder& folder, std::optional<std::string> parentFolderId) {
  Folder::Fields fields = folder.fields();
  fields.parentFolderId = std::move(parentFolderId);
  return Folder(std::move(fields));
}

}  // namespace

void FolderListNotifier::reloadFolders() {
  std::vector<Folder> folders = repository_.box().values();
  // A stable sort, so names that differ only in case keep the order in which the box gave them.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const Folder& a, const Folder& b) { return toLowerCase(a.name()) < toLowerCase(b.name()); });
  setState(filterToCurrentSpace(std::move(folders), spaceIdOfFolder, *container_));
}

std::optional<Folder> FolderListNotifier::addFolder(std::string name, std::string area,
                                                   std::optional<std::string> parentId, std::int64_t colorIndex) {
  if (isReadOnly(*container_)) return std::nullopt;
  const Folder created = repository_.createFolder(std::move(name), std::move(area), colorIndex, std::move(parentId));
  const Folder inSpace = created.copyWith({.spaceId = container_->read(currentSpaceIdProvider)});
  repository_.saveFolder(inSpace);
  reloadFolders();
  // Returns the record that was saved, with its space, so no second lookup is needed.
  return inSpace;
}

std::vector<Folder> FolderListNotifier::addFolders(std::vector<Folder> folders) {
  if (isReadOnly(*container_)) return {};
  if (folders.empty()) return folders;
  const std::optional<std::string> space = container_->read(currentSpaceIdProvider);
  for (Folder& folder : folders) {
    Folder::Fields fields = folder.fields();
    // Replaces whatever space the record came with. Ids and parents stay as given, so a tree whose
    // folders refer to each other stays linked.
    fields.spaceId = space;
    folder = Folder(std::move(fields));
  }
  repository_.saveFolders(folders);
  reloadFolders();
  return folders;
}

void FolderListNotifier::renameFolder(std::string_view id, std::string name) {
  if (isReadOnly(*container_)) return;
  const std::optional<Folder> folder = repository_.findFolder(id);
  if (!folder) return;
  repository_.saveFolder(withName(*folder, std::move(name)));
  reloadFolders();
}

void FolderListNotifier::moveFolder(std::string_view id, std::optional<std::string> newParentId) {
  if (isReadOnly(*container_)) return;
  // A `newParentId` of none never equals an id, so moves to the root pass.
  if (newParentId == id) return;
  const std::optional<Folder> folder = repository_.findFolder(id);
  if (!folder) return;
  // The outer none means the folder is not stored, the inner none that it sits at the root.
  // Reading the repository rather than the state lets the walk follow parents outside the current
  // space.
  const ParentOf parentOf = [this](std::string_view folderId) -> std::optional<std::optional<std::string>> {
    const std::optional<Folder> found = repository_.findFolder(folderId);
    if (!found) return std::nullopt;
    return found->parentFolderId();
  };
  // Refuses to put A under its own child B, for example. `newParentId` is passed as a copy because
  // the save below still needs it.
  if (wouldNestInItself(id, newParentId, parentOf)) return;
  repository_.saveFolder(withParent(*folder, std::move(newParentId)));
  reloadFolders();
}

void FolderListNotifier::deleteFolder(std::string_view id) {
  if (isReadOnly(*container_)) return;
  const std::optional<Folder> folder = repository_.findFolder(id);
  // When the record is missing this is none, and any children found go to the root.
  const std::optional<std::string> grandparent = folder ? folder->parentFolderId() : std::nullopt;
  // A copy: the list must not change under the loop.
  const std::vector<Folder> folders = state();
  for (const Folder& child : folders) {
    // Children are saved before the folder is deleted, so a write that throws here leaves their
    // old parent in place. Deleting B in A > B > C gives C the parent A.
    if (child.parentFolderId() == id) repository_.saveFolder(withParent(child, grandparent));
  }
  repository_.deleteFolderRecord(id);
  reloadFolders();
}

void FolderListNotifier::deleteFolders(const std::vector<std::string>& ids) {
  if (isReadOnly(*container_)) return;
  for (const std::string& id : ids) repository_.deleteFolderRecord(id);
  reloadFolders();
}

std::vector<Folder> foldersOfArea(const std::vector<Folder>& folders, std::string_view area) {
  std::vector<Folder> inArea;
  std::copy_if(folders.begin(), folders.end(), std::back_inserter(inArea),
               [&](const Folder& folder) { return folder.area() == area; });
  return inArea;
}

}  // namespace velmora
