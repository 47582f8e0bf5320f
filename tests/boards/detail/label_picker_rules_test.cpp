/*
 * Checks the picker's rules as plain functions on label and id lists, without widgets or storage.
 * labelsOfBoard first narrows the list to one board, labelsMatching then searches that result, and
 * toggledLabelSelection works on the selected ids alone.
 */
#include "app/boards/detail/label_picker_rules.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

Label namedLabel(std::string id, std::string name, std::optional<std::string> boardId = std::string("b")) {
  return Label({.id = std::move(id), .name = std::move(name), .colorIndex = 0, .colorValue = -1,
                .boardId = std::move(boardId)});
}

std::vector<std::string> idsOf(const std::vector<Label>& labels) {
  std::vector<std::string> ids;
  for (const Label& label : labels) ids.push_back(label.id());
  return ids;
}

TEST(LabelPickerRulesTest, ABoardOffersItsOwnAndBoardlessLabelsInListOrderAndTheSearchIsTakenAsTyped) {
  // Label 2 belongs to board "x" and drops out; label 3 has no board and is offered on "b" as
  // well.
  const std::vector<Label> all = {namedLabel("1", "urgent"), namedLabel("2", "Other board", std::string("x")),
                                  namedLabel("3", "Bug report", std::nullopt), namedLabel("4", "debugging")};
  const std::vector<Label> offered = labelsOfBoard(all, "b");
  EXPECT_THAT(idsOf(offered), ElementsAre("1", "3", "4"));

  // Each query runs on the offered labels 1, 3 and 4. "ug" is found inside "Bug report" and
  // "debugging", but not in "urgent", where an r stands between the letters.
  const struct {
    const char* query;
    std::vector<std::string> found;
  } cases[] = {
      {"", {"1", "3", "4"}},
      {"BUG", {"3", "4"}},       // both lower-cased
      {" bug", {}},             // a leading blank stays part of the search
      {"urgent ", {}},          // so does a trailing one
      {"ug", {"3", "4"}},
      {"other", {}},            // labels of other boards never show
  };
  for (const auto& each : cases) {
    EXPECT_THAT(idsOf(labelsMatching(offered, QString::fromUtf8(each.query))), ElementsAreArray(each.found))
        << '"' << each.query << '"';
  }
}

TEST(LabelPickerRulesTest, TogglingTwiceKeepsTheIdsButPutsTheReaddedOneLast) {
  std::vector<std::string> selected = {"a", "b", "c"};
  // Removing closes the gap and adding appends, so the old position of "a" is lost.
  selected = toggledLabelSelection(selected, "a");
  EXPECT_THAT(selected, ElementsAre("b", "c"));
  selected = toggledLabelSelection(selected, "a");
  EXPECT_THAT(selected, ElementsAre("b", "c", "a"));
  // Only the first of two occurrences goes.
  EXPECT_THAT(toggledLabelSelection({"x", "y", "x"}, "x"), ElementsAre("y", "x"));
}

}  // namespace
}  // namespace velmora
