/*
 * Checks how a flat list of brainstorms and folders becomes the ordered rows of the library tree,
 * and how a drop on that tree is turned into an index. Most cases build rows from a literal input
 * and compare them in a short text form, which keeps order, depth, counts and drop gaps readable
 * in one list. Separate tests cover a very deep chain, the index for a dragged brainstorm, and the
 * text that marks a dragged folder.
 */
#include "app/library/tree/library_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/model/library/library_test_records.h"

namespace velmora {
namespace {

using testing::testBrainstorm;
using testing::testFolder;

// Leaving out the folder puts the brainstorm at the root. The name is set on a copy, since the
// record helper is not given one here.
Brainstorm named(std::string id, std::string name, std::optional<std::string> folder = std::nullopt) {
  return testBrainstorm(std::move(id), 0, std::move(folder)).copyWith({.name = std::move(name)});
}

// One line per row: "F<depth> id (count)[c]", "B<depth> id[*]", "_<rowsAbove>@parent", "root".
std::vector<std::string> describe(const std::vector<LibraryRow>& rows) {
  std::vector<std::string> lines;
  for (const LibraryRow& row : rows) {
    if (const auto* f = std::get_if<BrainstormFolderRow>(&row)) {
      lines.push_back("F" + std::to_string(f->depth) + " " + f->folder.id() + " (" + std::to_string(f->count) + ")" +
                      (f->collapsed ? "c" : ""));
    } else if (const auto* b = std::get_if<BrainstormRow>(&row)) {
      lines.push_back("B" + std::to_string(b->depth) + " " + b->brainstorm.id() + (b->selected ? "*" : ""));
    } else if (const auto* g = std::get_if<BrainstormDropGap>(&row)) {
      lines.push_back("_" + std::to_string(g->rowsAbove) + "@" + g->parentFolderId.value_or("root"));
    } else {
      // Whatever is none of the three types above is printed as the root zone, so a further row
      // type would need its own branch to be told apart.
      lines.push_back("root");
    }
  }
  return lines;
}

struct TreeCase {
  const char* name;
  LibraryTreeInput input;
  std::vector<std::string> rows;
  // GoogleTest uses this to print the parameter, so a failure shows the case name and not the raw
  // bytes of the struct.
  friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(LibraryTreeTest, BuildsTheRows) { EXPECT_EQ(describe(buildLibraryTree(GetParam().input)), GetParam().rows); }

// A folder holding n shown brainstorms has n + 1 gaps, numbered from 0. Counts cover direct
// children only: A shows 1 for b1 although b3 lies below it in A1. The filter "  pLA " is trimmed
// and matches Plan but not Other, so A drops to 1 and B stays with 0. A collapsed folder keeps its
// count but loses its gaps too. A brainstorm in a looped folder vanishes with it and does not move
// to the root, unlike one whose folder is unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryTreeTest,
    ::testing::Values(
        TreeCase{"SubfoldersFirstThenBrainstormsBetweenGaps",
                 {.brainstorms = {named("b1", "one", "A"), named("b2", "two"), named("b3", "three", "A1")},
                  .folders = {testFolder("A"), testFolder("A1", "A")},
                  .selectedBrainstormId = "b3"},
                 {"F0 A (1)", "F1 A1 (1)", "_0@A1", "B2 b3*", "_1@A1", "_0@A", "B1 b1", "_1@A", "_0@root", "B0 b2",
                  "_1@root", "root"}},
        TreeCase{"FilterIgnoresCaseAndBlanksAndKeepsEveryFolder",
                 {.brainstorms = {named("b1", "Plan", "A"), named("b2", "Other", "A"), named("b3", "x", "B")},
                  .folders = {testFolder("A"), testFolder("B")},
                  .filterText = "  pLA "},
                 {"F0 A (1)", "_0@A", "B1 b1", "_1@A", "F0 B (0)", "_0@B", "_0@root", "root"}},
        TreeCase{"UnknownOrBoardFolderGoesToTheRoot",
                 // "gone" was deleted; "boardFolder" belongs to the other area, so the caller
                 // does not list it among the brainstorm folders.
                 {.brainstorms = {named("b1", "a", "gone"), named("b2", "b", "boardFolder")}, .folders = {}},
                 {"_0@root", "B0 b1", "_1@root", "B0 b2", "_2@root", "root"}},
        TreeCase{"CollapsedFolderHidesItsSubtree",
                 {.brainstorms = {named("b1", "a", "A"), named("b2", "b", "A1")},
                  .folders = {testFolder("A"), testFolder("A1", "A")},
                  .collapsed = {"A"}},
                 {"F0 A (1)c", "_0@root", "root"}},
        TreeCase{"FoldersInAParentLoopAreNotShown",
                 {.brainstorms = {named("b1", "a", "L1")},
                  .folders = {testFolder("L1", "L2"), testFolder("L2", "L1"), testFolder("S", "S"), testFolder("ok")}},
                 {"F0 ok (0)", "_0@ok", "_0@root", "root"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Folders synced from elsewhere can nest far deeper than anyone makes them by hand; the walk
// keeps its own stack and one set of ancestors, so depth costs neither call stack nor a copy of
// the ancestors per level.
TEST(LibraryTreeDeepTest, AChainOfTwentyThousandFoldersBuildsEveryRow) {
  constexpr int kDepth = 20'000;
  LibraryTreeInput input;
  input.folders.reserve(kDepth);
  for (int i = 0; i < kDepth; ++i) {
    // Each folder has the one before it as its parent; only f0 stands at the root.
    input.folders.push_back(testFolder("f" + std::to_string(i), i == 0 ? std::nullopt : std::optional("f" + std::to_string(i - 1))));
  }
  input.brainstorms = {named("b", "deepest", "f" + std::to_string(kDepth - 1))};
  const std::vector<LibraryRow> rows = buildLibraryTree(input);
  ASSERT_EQ(rows.size(), 2u * kDepth + 4u);  // a row and a gap per folder, the brainstorm and its gap, root gap, zone
  // Rows 0 to kDepth - 1 are the folders, row kDepth is the gap at the top of the deepest one, and
  // the brainstorm follows at kDepth + 1. The remaining gaps come after it, as the walk returns
  // upwards.
  const auto* deepest = std::get_if<BrainstormRow>(&rows[kDepth + 1]);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->depth, kDepth);
  EXPECT_EQ(std::get<BrainstormFolderRow>(rows[kDepth - 1]).depth, kDepth - 1);
}

TEST(LibraryTreeDropIndexTest, LeavesOutTheDraggedBrainstormStandingAbove) {
  const std::vector<LibraryRow> rows = buildLibraryTree(
      {.brainstorms = {named("b1", "a"), named("b2", "b"), named("b3", "c")}, .folders = {}});
  std::vector<BrainstormDropGap> gaps;
  for (const LibraryRow& row : rows) {
    if (const auto* gap = std::get_if<BrainstormDropGap>(&row)) gaps.push_back(*gap);
  }
  // Three brainstorms at the root give gaps with 0, 1, 2 and 3 rows above.
  ASSERT_EQ(gaps.size(), 4u);
  std::vector<int> forB2;
  std::vector<int> forOther;
  for (const BrainstormDropGap& gap : gaps) {
    forB2.push_back(dropIndexOf(gap, "b2"));
    forOther.push_back(dropIndexOf(gap, "elsewhere"));
  }
  // b2 stands second, so it is among the rows above only for the last two gaps, and their index
  // drops by one: 2 becomes 1 and 3 becomes 2. The gaps on either side of b2 both give 1, its
  // present place. An id that is not in the list lowers nothing.
  EXPECT_EQ(forB2, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(forOther, (std::vector<int>{0, 1, 2, 3}));
}

// Only the "folder:" prefix marks a folder. Text without it, such as a bare brainstorm id, gives
// no folder id.
TEST(LibraryTreeDragDataTest, TellsFoldersFromBrainstorms) {
  EXPECT_EQ(folderDragData("f1"), "folder:f1");
  EXPECT_EQ(draggedFolderId("folder:f1"), "f1");
  EXPECT_EQ(draggedFolderId("b1"), std::nullopt);
}

}  // namespace
}  // namespace velmora
