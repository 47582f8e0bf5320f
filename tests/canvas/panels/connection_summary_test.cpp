/*
 * Checks how a connection is summarised as text for its two ends plus a colour index taken from
 * the source node's connection entries. An entry reads target:sourceSide:targetSide, with an
 * optional colour as fourth part.
 */
#include "app/canvas/panels/connection_summary.h"

#include <gtest/gtest.h>

#include "tests/canvas/test_node.h"

namespace velmora {
namespace {

TEST(ConnectionSummary, NamesBothEndsWithTheirSidesAndAMissingEndAsAQuestionMark) {
  const std::vector<MindMapNode> nodes = {
      testing::testNodeAt("a", "b").copyWith(
          {.label = "Idea", .connections = std::vector<std::string>{"t:right:left:5", "t:right:left:2"}}),
      testing::testNodeAt("t", "b").copyWith({.label = "Plan"}),
  };
  const ConnectionSummary both =
      summarizeConnection({"a", ConnectionSide::right, "t", ConnectionSide::left}, nodes);
  EXPECT_EQ(both.sourceText, "Idea (right)");
  EXPECT_EQ(both.targetText, "Plan (left)");
  EXPECT_EQ(both.colorIndex, 5) << "the first entry with the key";
  EXPECT_TRUE(both.sourceExists);

  // The colour is stored on the source node, so a deleted source leaves -1 even though the target
  // still exists.
  const ConnectionSummary gone =
      summarizeConnection({"deleted", ConnectionSide::bottom, "t", ConnectionSide::top}, nodes);
  EXPECT_EQ(gone.sourceText, "? (bottom)");
  EXPECT_EQ(gone.colorIndex, -1);
  EXPECT_FALSE(gone.sourceExists);
  EXPECT_EQ(summarizeConnection({"a", ConnectionSide::top, "x", ConnectionSide::top}, nodes).targetText, "? (top)");
}

// The whole fourth part must be a number: "3x" gives -1, not 3. Parts after it are ignored, so
// "12:extra" still gives 12.
TEST(ConnectionSummary, TheColourIsAWholeDecimalFourthPartOrNone) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"t:right:left", -1}, {"t:right:left:7", 7},  {"t:right:left:12:extra", 12},
      {"t:right:left:", -1}, {"t:right:left:3x", -1}, {"t:right:left:x", -1},
  };
  for (const auto& [entry, colour] : cases) EXPECT_EQ(connectionEntryColor(entry), colour) << entry;
}

}  // namespace
}  // namespace velmora
