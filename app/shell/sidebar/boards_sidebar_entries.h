#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/folder.h"

namespace velmora {

// One board folder of the sidebar with the boards filed in it.
struct BoardsSidebarFolder {
  Folder folder;
  bool collapsed = false;
  std::vector<Board> boards;
};

// What the boards list shows: without a query every board folder (all on one level, also
// empty ones) and then the boards outside any known folder; with a query no folders and only
// the boards whose names contain it, letter case ignored. The query is used as typed: a blank
// is a character like any other.
struct BoardsSidebarEntries {
  std::vector<BoardsSidebarFolder> folders;
  std::vector<Board> looseBoards;
};

BoardsSidebarEntries boardsSidebarEntries(const std::vector<Board>& boards, const std::vector<Folder>& folders,
                                          const std::vector<std::string>& collapsedFolderIds, std::string_view query);

}  // namespace velmora
