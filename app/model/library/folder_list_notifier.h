#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/folder.h"

namespace velmora {

inline constexpr std::string_view kBrainstormArea = "brainstorm";
inline constexpr std::string_view kBoardArea = "board";

// The folders of both areas of the current space, by name ignoring case, and every change of
// a folder record. Changes that the edit right guards read it at the moment of the call and do
// nothing for a viewer. Each change ends with one reload; box errors reach the caller.
class FolderListNotifier : public Notifier<std::vector<Folder>> {
 public:
  FolderListNotifier(FolderRepository repository, StateContainer& container)
      : repository_(std::move(repository)), container_(&container) {}

  void reloadFolders();

  // A new folder of the current space; neither the name nor the parent is checked: that is the
  // caller's. None for a viewer: the team's server would refuse the push, and sync would stay
  // in error.
  std::optional<Folder> addFolder(std::string name, std::string area = std::string(kBrainstormArea),
                   std::optional<std::string> parentId = std::nullopt, std::int64_t colorIndex = 0);

  // The records as given, each put into the current space, stored in one write and listed with
  // one reload (an import's whole tree). No edit-right check, like addFolder.
  std::vector<Folder> addFolders(std::vector<Folder> folders);

  void renameFolder(std::string_view id, std::string name);

  // Under the new parent (none: the root). A move that would put the folder inside itself or
  // one of its descendants changes nothing.
  void moveFolder(std::string_view id, std::optional<std::string> newParentId);

  // The folder's subfolders move up one level; brainstorms and boards keep their folderId, so
  // callers move or delete them first.
  void deleteFolder(std::string_view id);

  // Deletes each record as it is, children untouched: the caller passes whole subtrees.
  void deleteFolders(const std::vector<std::string>& ids);

 private:
  FolderRepository repository_;
  StateContainer* container_;
};

// A new holder for every current space and every profile opening, loaded before it is handed out.
inline const NotifierProvider<FolderListNotifier> foldersProvider{[](Ref& ref) {
  ref.watch(currentSpaceIdProvider);
  auto folders = std::make_unique<FolderListNotifier>(ref.watch(folderRepositoryProvider), ref.container());
  folders->reloadFolders();
  return folders;
}};

// The folders of one area, in the order of the folder list.
std::vector<Folder> foldersOfArea(const std::vector<Folder>& folders, std::string_view area);

inline const Provider<std::vector<Folder>> brainstormFoldersProvider{
    [](Ref& ref) { return foldersOfArea(ref.watch(foldersProvider), kBrainstormArea); }};

inline const Provider<std::vector<Folder>> boardFoldersProvider{
    [](Ref& ref) { return foldersOfArea(ref.watch(foldersProvider), kBoardArea); }};

}  // namespace velmora
