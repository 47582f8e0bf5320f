#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/folder.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The folders of both library areas, in the box "brainstorm_folders".
class FolderRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<Folder> box() const;

  // area: "brainstorm" or "board". A new id, created now, no space; stored before it is returned.
  Folder createFolder(std::string name, std::string area, std::int64_t colorIndex,
                      std::optional<std::string> parentFolderId = std::nullopt) const;
  void saveFolder(const Folder& folder) const;
  // In one write.
  void saveFolders(const std::vector<Folder>& folders) const;
  std::optional<Folder> findFolder(std::string_view id) const;
  void deleteFolderRecord(std::string_view id) const;
};

}  // namespace velmora
