#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

namespace velmora {

// One folder; count is the number of its own brainstorms that pass the filter (not those of
// its subfolders).
struct BrainstormFolderRow {
  Folder folder;
  int depth = 0;
  bool collapsed = false;
  int count = 0;
  bool mayEdit = false;
};

// The drop line before, between and after the brainstorm rows of one parent. rowsAbove is the
// number of the parent's brainstorm rows above it, idsAbove their ids (for the drop index).
struct BrainstormDropGap {
  std::optional<std::string> parentFolderId;
  int depth = 0;
  int rowsAbove = 0;
  std::vector<std::string> idsAbove;
};

struct BrainstormRow {
  Brainstorm brainstorm;
  int depth = 0;
  bool selected = false;
};

// The area after the last row that moves what is dropped on it to the root.
struct LibraryRootDropZone {};

using LibraryRow = std::variant<BrainstormFolderRow, BrainstormDropGap, BrainstormRow, LibraryRootDropZone>;

struct LibraryTreeInput {
  std::vector<Brainstorm> brainstorms{};  // in list order
  std::vector<Folder> folders{};          // the brainstorm folders of the space, in name order
  std::vector<std::string> collapsed{};
  std::optional<std::string> selectedBrainstormId{};
  std::string filterText{};
  bool mayEdit = false;
};

// The rows from top to bottom: in every parent its subfolders first (each followed by its own
// rows unless collapsed), then its brainstorms between drop gaps; a parent that is unknown, or
// is no brainstorm folder of the space, counts as the root. Folders caught in a loop of parents
// are never reached from the root and are not shown.
std::vector<LibraryRow> buildLibraryTree(const LibraryTreeInput& input);

// The index a drop on the gap passes to the move: the rows above it, without the dragged
// brainstorm itself, which the move takes out of the folder first.
int dropIndexOf(const BrainstormDropGap& gap, std::string_view draggedId);

// The drag data of a folder: "folder:" followed by its id.
std::string folderDragData(std::string_view folderId);
// The folder id of folder drag data, none for a brainstorm's.
std::optional<std::string> draggedFolderId(std::string_view data);

}  // namespace velmora
