#include "app/library/tree/library_tree.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/platform/unicode_text.h"

namespace velmora {
namespace {

constexpr std::string_view kFolderDragPrefix = "folder:";

// The parent's key in the groups: the empty optional is the root.
using ParentKey = std::optional<std::string>;

struct Groups {
  std::map<ParentKey, std::vector<const Folder*>> folders;
  std::map<ParentKey, std::vector<const Brainstorm*>> brainstorms;
};

ParentKey knownParent(const std::optional<std::string>& parent, const std::set<std::string>& known) {
  return parent && known.contains(*parent) ? parent : std::nullopt;
}

class TreeBuilder {
 public:
  TreeBuilder(const LibraryTreeInput& input, Groups groups) : input_(input), groups_(std::move(groups)) {}

  // The rows of the root and, depth first, of every expanded folder below it. Walked with a
  // stack of its own, so a deep tree costs no call stack; the folders on the stack are the
  // ancestors that a loop of parent links would meet again.
  void emitRoot() {
    struct Level {
      ParentKey parent;
      int depth;
      std::size_t next = 0;
    };
    std::vector<Level> stack{{std::nullopt, 0}};
    std::set<std::string> ancestors;
    while (!stack.empty()) {
      Level& level = stack.back();
      const std::vector<const Folder*>& folders = groups_.folders[level.parent];
      if (level.next < folders.size()) {
        const Folder* folder = folders[level.next++];
        if (ancestors.contains(folder->id())) continue;
        const bool collapsed = std::find(input_.collapsed.begin(), input_.collapsed.end(), folder->id()) !=
                               input_.collapsed.end();
        const int count = static_cast<int>(groups_.brainstorms[folder->id()].size());
        rows_.emplace_back(BrainstormFolderRow{*folder, level.depth, collapsed, count, input_.mayEdit});
        if (collapsed) continue;
        ancestors.insert(folder->id());
        const int depth = level.depth + 1;
        stack.push_back({folder->id(), depth});  // `level` is not used past this point
        continue;
      }
      emitBrainstorms(level.parent, level.depth);
      if (level.parent) ancestors.erase(*level.parent);
      stack.pop_back();
    }
  }

  std::vector<LibraryRow> take() { return std::move(rows_); }

 private:
  // The parent's gaps and brainstorm rows, after its folders.
  void emitBrainstorms(const ParentKey& parent, int depth) {
    BrainstormDropGap gap{parent, depth, 0, {}};
    rows_.emplace_back(gap);
    for (const Brainstorm* brainstorm : groups_.brainstorms[parent]) {
      rows_.emplace_back(BrainstormRow{*brainstorm, depth, brainstorm->id() == input_.selectedBrainstormId});
      ++gap.rowsAbove;
      gap.idsAbove.push_back(brainstorm->id());
      rows_.emplace_back(gap);
    }
  }

  const LibraryTreeInput& input_;
  Groups groups_;
  std::vector<LibraryRow> rows_;
};

}  // namespace

std::vector<LibraryRow> buildLibraryTree(const LibraryTreeInput& input) {
  std::set<std::string> known;
  for (const Folder& folder : input.folders) known.insert(folder.id());
  const std::string filter = toLowerCase(trimWhiteSpace(input.filterText));

  Groups groups;
  for (const Brainstorm& brainstorm : input.brainstorms) {
    if (!filter.empty() && toLowerCase(brainstorm.name()).find(filter) == std::string::npos) continue;
    groups.brainstorms[knownParent(brainstorm.folderId(), known)].push_back(&brainstorm);
  }
  for (const Folder& folder : input.folders) {
    groups.folders[knownParent(folder.parentFolderId(), known)].push_back(&folder);
  }

  TreeBuilder builder(input, std::move(groups));
  builder.emitRoot();
  std::vector<LibraryRow> rows = builder.take();
  rows.emplace_back(LibraryRootDropZone{});
  return rows;
}

int dropIndexOf(const BrainstormDropGap& gap, std::string_view draggedId) {
  const bool draggedAbove = std::find(gap.idsAbove.begin(), gap.idsAbove.end(), draggedId) != gap.idsAbove.end();
  return draggedAbove ? gap.rowsAbove - 1 : gap.rowsAbove;
}

std::string folderDragData(std::string_view folderId) { return std::string(kFolderDragPrefix) + std::string(folderId); }

std::optional<std::string> draggedFolderId(std::string_view data) {
  if (!data.starts_with(kFolderDragPrefix)) return std::nullopt;
  return std::string(data.substr(kFolderDragPrefix.size()));
}

}  // namespace velmora
