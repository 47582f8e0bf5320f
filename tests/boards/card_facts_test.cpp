/*
 * Checks what a board card derives from its task: the colour of its priority, the colours of its
 * labels, the progress of its checklists and its short deadline. The palette is shared by the
 * colour tests and never changed. label() and item() build records in which only the fields under
 * test vary, and the tasks come from testing::card with single fields replaced through copyWith.
 */
#include "app/boards/card_facts.h"

#include <gtest/gtest.h>

#include "app/model/colours/label_color.h"
#include "app/data/records/label.h"
#include "tests/model/boards/board_records.h"

namespace velmora {
namespace {

const ThemePalette kPalette = defaultPalette();

Label label(std::string id, std::int64_t colorIndex) {
  return Label(Label::Fields{.id = std::move(id), .name = "l", .colorIndex = colorIndex, .colorValue = -1,
                             .boardId = std::nullopt});
}

ChecklistItem item(bool done) {
  return ChecklistItem(ChecklistItem::Fields{.id = "i", .title = "x", .isCompleted = done});
}

TEST(PriorityColorTest, MatchesTheStoredTextExactly) {
  struct Case {
    const char* priority;
    QColor expected;
  };
  // The match is case-sensitive, so "High" gets the same muted colour as an unknown or empty
  // priority.
  const Case cases[] = {
      {"high", QColor(0xEF, 0x44, 0x44)},
      {"medium", QColor(0xF5, 0x9E, 0x0B)},
      {"low", QColor(0x10, 0xB9, 0x81)},
      {"High", kPalette.preset.textMuted},
      {"urgent", kPalette.preset.textMuted},
      {"", kPalette.preset.textMuted},
  };
  for (const Case& c : cases) EXPECT_EQ(priorityColor(kPalette, c.priority), c.expected) << c.priority;
}

TEST(CardLabelColorsTest, FollowsTheCardsOrderSkipsUnknownIdsAndTakesTheFirstOfTwins) {
  // Three tags give two colours, in the order of the tags and not of the labels: "gone" is skipped
  // without leaving a gap. Two labels share the id "b", and the first one, with colour index 2,
  // wins.
  Task task = testing::card("t", "b", "c").copyWith({.tags = std::vector<std::string>{"b", "gone", "a"}});
  const std::vector<Label> labels = {label("a", 1), label("b", 2), label("b", 3)};
  const std::vector<QColor> colors = cardLabelColors(kPalette, task, labels);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0], labelColor(kPalette, labels[1]));
  EXPECT_EQ(colors[1], labelColor(kPalette, labels[0]));

  task = task.copyWith({.tags = std::vector<std::string>{"gone"}});
  EXPECT_TRUE(cardLabelColors(kPalette, task, labels).empty());
}

TEST(ChecklistProgressTest, CountsTheItemsOfEveryChecklistButNotTheOldSubtasks) {
  auto checklist = [](std::vector<ChecklistItem> items) {
    return Checklist(Checklist::Fields{.id = "c", .title = "c", .items = std::move(items)});
  };
  struct Case {
    std::vector<Checklist> checklists;
    int done;
    int total;
    bool allDone;
  };
  // Nothing to do is not the same as all done: with a total of 0, whether from no checklists or
  // from empty ones, allDone() is false.
  const Case cases[] = {
      {{}, 0, 0, false},
      {{checklist({}), checklist({})}, 0, 0, false},
      {{checklist({item(true), item(true)}), checklist({item(true)})}, 3, 3, true},
      {{checklist({item(true), item(false), item(true)})}, 2, 3, false},
  };
  for (const Case& c : cases) {
    // Every case carries one unfinished subtask. Were it counted, the third case would come to 3
    // of 4 and no longer be all done.
    const Task task = testing::card("t", "b", "c").copyWith(
        {.subtasks = std::vector<ChecklistItem>{item(false)}, .checklists = c.checklists});
    const ChecklistProgress progress = checklistProgressOf(task);
    EXPECT_EQ(progress.done, c.done);
    EXPECT_EQ(progress.total, c.total);
    EXPECT_EQ(progress.allDone(), c.allDone);
  }
}

TEST(ShortDeadlineTextTest, WritesMonthAndDayOfTheLocalDateWithoutLeadingZeros) {
  // At 23 o'clock local time a shift to another time zone could turn the 7th into the 8th, so this
  // catches a date not taken from local time.
  EXPECT_EQ(shortDeadlineText(DateTime::local({.year = 2026, .month = 3, .day = 7, .hour = 23})), "3/7");
  EXPECT_EQ(shortDeadlineText(DateTime::local({.year = 2020, .month = 12, .day = 24})), "12/24");
}

}  // namespace
}  // namespace velmora
