#include "app/shell/sidebar/boards_sidebar_entries.h"

#include <QString>

#include <algorithm>
#include <unordered_set>

namespace velmora {
namespace {

// Lower-casing goes through Qt so that names beyond ASCII match as the user reads them.
QString lowerCasedName(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
}

}  // namespace

BoardsSidebarEntries boardsSidebarEntries(const std::vector<Board>& boards, const std::vector<Folder>& folders,
                                          const std::vector<std::string>& collapsedFolderIds, std::string_view query) {
  BoardsSidebarEntries entries;
  if (!query.empty()) {
    const QString needle = lowerCasedName(query);
    for (const Board& board : boards) {
      if (lowerCasedName(board.name()).contains(needle)) entries.looseBoards.push_back(board);
    }
    return entries;
  }

  std::unordered_set<std::string> folderIds;
  for (const Folder& folder : folders) {
    folderIds.insert(folder.id());
    BoardsSidebarFolder shown{folder, std::ranges::find(collapsedFolderIds, folder.id()) != collapsedFolderIds.end(), {}};
    for (const Board& board : boards) {
      if (board.folderId() == folder.id()) shown.boards.push_back(board);
    }
    entries.folders.push_back(std::move(shown));
  }
  for (const Board& board : boards) {
    // A board whose folder is gone shows at the top level rather than nowhere.
    if (!board.folderId() || !folderIds.contains(*board.folderId())) entries.looseBoards.push_back(board);
  }
  return entries;
}

}  // namespace velmora
