/*
 * Creates, saves, finds and deletes folders, fetching the box anew in each call. Writes and
 * deletes let the store's errors through, while the lookup turns them into an empty result.
 */
#include "app/data/repositories/folder_repository.h"

#include "app/data/repositories/box_accessors.h"

namespace velmora {

RecordBox<Folder> FolderRepository::box() const { return foldersBox(); }

Folder FolderRepository::createFolder(std::string name, std::string area, std::int64_t colorIndex,
                                      std::optional<std::string> parentFolderId) const {
  Folder folder({.id = newId(),
                 .name = std::move(name),
                 .colorIndex = colorIndex,
                 .createdAt = DateTime::now(),
                 .parentFolderId = std::move(parentFolderId),
                 .spaceId = std::nullopt,
                 .area = std::move(area)});
  saveFolder(folder);
  return folder;
}

void FolderRepository::saveFolder(const Folder& folder) const { foldersBox().put(folder); }

void FolderRepository::saveFolders(const std::vector<Folder>& folders) const { foldersBox().putAll(folders); }

// Scans for the record's own id instead of asking by key; none can mean no such folder or a box
// that could not be read.
std::optional<Folder> FolderRepository::findFolder(std::string_view id) const {
  return findRecord(foldersBox, [&](const Folder& folder) { return folder.id() == id; });
}

// Removes this one record; folders that name it as their parent keep that link.
void FolderRepository::deleteFolderRecord(std::string_view id) const { foldersBox().remove(id); }

}  // namespace velmora
