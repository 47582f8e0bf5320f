#pragma once

#include <string_view>
#include <vector>

#include "app/model/boards/board_list_notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/space.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/search/search_hit.h"

namespace velmora {

// Every brainstorm, board and folder of every listed space (in the given orders), then the
// spaces themselves. Records of a space that is not listed are left out: the user left it.
std::vector<SearchHit> buildSearchIndex(const std::vector<Space>& spaces, const std::vector<Brainstorm>& brainstorms,
                                        const std::vector<Board>& boards, const std::vector<Folder>& folders);

// 0 when the lower-cased name starts with the query, 1 when one of its words does, else 2.
// Both are lower-case already.
int hitNameRank(std::string_view lowerName, std::string_view lowerQuery);

// At most 8 hits whose name contains the trimmed query ignoring case, best first: by name
// rank, then boards and brainstorms before folders before spaces, then shorter names first.
// A blank query finds nothing.
std::vector<SearchHit> searchHits(const std::vector<SearchHit>& index, std::string_view query);

// The folders of both areas and every space, in box order.
std::vector<Folder> allStoredFolders();

// The index over the stored records of every space. The list holders are watched only as
// signs of change: they hold the current space alone, the index reads every space.
inline const Provider<std::vector<SearchHit>> searchIndexProvider{[](Ref& ref) {
  ref.watch(boardsProvider);
  ref.watch(brainstormsProvider);
  ref.watch(foldersProvider);
  const std::vector<Space>& spaces = ref.watch(spacesProvider);
  return buildSearchIndex(spaces, ref.read(brainstormRepositoryProvider).sortedBrainstorms(),
                          ref.read(boardRepositoryProvider).allBoards(), allStoredFolders());
}};

}  // namespace velmora
