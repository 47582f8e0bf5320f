// Fitting node boxes to their labels, measured in the bundled body face, and the one undo step
// of a fit over a real profile.
#include "app/canvas/layout/fit_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/canvas/test_node.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using testing::testNodeAt;

// The colour index of 2 matters as much as the stroke width, because a border takes up room only
// on a node with a colour. The font size is pinned to 12 so that sizes measured in different tests
// can be compared.
MindMapNode labelled(const std::string& label, std::int64_t colorIndex = 2, double strokeWidth = 2) {
  return testNodeAt("n", "m").copyWith(
      {.label = label, .colorIndex = colorIndex, .strokeWidth = strokeWidth, .fontSize = 12.0});
}

class FitTextSizeTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. Text is measured in the theme's face, so the
  // theme has to be in place before fitTextSize is called.
  static void SetUpTestSuite() { testing::useBundledTheme(); }
};

TEST_F(FitTextSizeTest, WidthsStayWithinTheLimitsAndAreWholeNumbers) {
  struct Case {
    const char* name;
    MindMapNode node;
    double width;
  };
  // "ab" is narrower than the minimum and eighty letters are wider than the maximum, so these rows
  // reach both ends of the clamp. The empty label still has to give a size, not nullopt.
  const Case cases[] = {
      {"a short word with a border of 2 takes the minimum, not its own width", labelled("ab"), kFitTextMinWidth},
      {"an empty label measures as one blank", labelled(""), kFitTextMinWidth},
      {"a long line stops at the maximum", labelled(std::string(80, 'w')), kFitTextMaxWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QSizeF> size = fitTextSize(c.node);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width(), c.width);
  }
  // Clamped widths say nothing about rounding, so this label has to land strictly between the two
  // limits. The two bounds below show when a change of face or limits pushes it onto one of them.
  const QSizeF middle = *fitTextSize(labelled("a medium label"));
  EXPECT_GT(middle.width(), kFitTextMinWidth);
  EXPECT_LT(middle.width(), kFitTextMaxWidth);
  EXPECT_EQ(middle.width(), std::floor(middle.width())) << "rounded up to a whole number";
}

TEST_F(FitTextSizeTest, TheWidestLineCountsAndALongLabelGrowsInHeight) {
  const QSizeF oneLine = *fitTextSize(labelled("a medium label"));
  // The widest line stands between two shorter ones, so a fit that measured just the first or the
  // last line would give another width. The extra lines may add height only.
  EXPECT_EQ(fitTextSize(labelled("short\na medium label\nx"))->width(), oneLine.width());
  EXPECT_GT(fitTextSize(labelled("short\na medium label\nx"))->height(), oneLine.height());
  EXPECT_GT(fitTextSize(labelled(std::string(80, 'w')))->height(), oneLine.height()) << "wraps at the maximum width";
}

TEST_F(FitTextSizeTest, TheBorderCountsOnlyForNodesWithAColourAndImagesAreNotFitted) {
  // A border of 6 on both sides adds 2 × 6 = 12 to the width. With colour index -1 the same stroke
  // width adds nothing. The tolerance of 1 leaves room for the rounding to whole units.
  const double framed = fitTextSize(labelled("a medium label", 2, 6))->width();
  const double bare = fitTextSize(labelled("a medium label", -1, 6))->width();
  EXPECT_NEAR(framed - bare, 12, 1);
  EXPECT_EQ(fitTextSize(labelled("x").copyWith({.imagePath = std::string()})), std::nullopt);
}

class FitTextToSelectionTest : public testing::ProfileTest {
 protected:
  // Nodes are fitted only in the shown brainstorm, so "m" is selected here, the same id that
  // fitting() uses by default. Editing is allowed through an override, which keeps the tests
  // independent of whatever normally decides it.
  void SetUp() override {
    ProfileTest::SetUp();
    testing::useBundledTheme();
    container.override(canEditProvider, [](Ref&) { return true; });
    container.notifier(selectedBrainstormIdProvider).set(std::string("m"));
  }
  // Putting nodes into the box does not tell the provider, so the reload is needed for the
  // container to see them. Call this before fitTextToSelection.
  void store(const std::vector<MindMapNode>& nodes) {
    for (const MindMapNode& node : nodes) nodesBox().put(node);
    container.notifier(nodesProvider).reloadNodes();
  }
  // Builds a node that counts as fitted although its height is 0.4 off, inside the half unit that
  // is tolerated. Its width is exact, so a test that sets the width to 300 makes the width the one
  // reason for a refit.
  MindMapNode fitting(const std::string& id, const std::string& brainstorm = "m") {
    MindMapNode node = testNodeAt(id, brainstorm).copyWith({.label = "ab", .colorIndex = 2, .strokeWidth = 2});
    const QSizeF size = *fitTextSize(node);
    return node.copyWith({.width = size.width(), .height = size.height() + 0.4});
  }
  bool canUndo() { return container.notifier(canvasUndoProvider).canUndo(std::string("m")); }

  // The order of these two members matters: usage is built from container, so container must be
  // declared first. It is then also destroyed last.
  StateContainer container;
  testing::ScopedUsageReporter usage{container};
};

TEST_F(FitTextToSelectionTest, FitsOnlySelectedNodesOfTheShownBrainstormThatAreOffAsOneStep) {
  // Each node that must stay is given the same wrong width of 300 as the one that must change. A
  // missing check for brainstorm, image or selection would therefore show up as a changed width.
  const MindMapNode wide = fitting("wide").copyWith({.width = 300});
  const MindMapNode elsewhere = fitting("elsewhere", "other").copyWith({.width = 300});
  const MindMapNode image = fitting("image").copyWith({.imagePath = std::string("a.png"), .width = 300});
  store({wide, fitting("fits"), elsewhere, image, fitting("unselected").copyWith({.width = 300})});

  EXPECT_TRUE(fitTextToSelection(container, {"wide", "fits", "elsewhere", "image"}));
  EXPECT_EQ(nodesBox().get("wide")->width(), kFitTextMinWidth);
  // The stored height still carries the extra 0.4; a refit would have replaced it with the
  // measured height.
  EXPECT_EQ(nodesBox().get("fits")->height(), fitting("fits").height()) << "within half a unit stays";
  EXPECT_EQ(nodesBox().get("elsewhere")->width(), 300);
  EXPECT_EQ(nodesBox().get("image")->width(), 300);
  EXPECT_EQ(nodesBox().get("unselected")->width(), 300);
  EXPECT_TRUE(canUndo());
}

TEST_F(FitTextToSelectionTest, ASelectionThatAlreadyFitsStoresNothingAndRecordsNoStep) {
  store({fitting("a"), fitting("b")});
  // Both nodes are 0.4 off in height, so this also shows that a deviation within the tolerance
  // neither counts as a change nor leaves an undo step.
  EXPECT_FALSE(fitTextToSelection(container, {"a", "b"}));
  EXPECT_FALSE(canUndo());
}

}  // namespace
}  // namespace velmora
