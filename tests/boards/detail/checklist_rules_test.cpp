/*
 * Checks the checklist rules as plain functions on values, with no widget or store involved. The
 * tests build a small list with one helper, pass it to a rule and inspect what comes back, which
 * is a changed copy or, where there is nothing to change, an empty result. The input list is never
 * altered, so a test can use it again after each call.
 */
#include "app/boards/detail/checklist_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>

namespace velmora {
namespace {

// Ids follow position: {true, false} gives "i0" done and "i1" open. Later tests pick their items
// by these ids.
Checklist listOf(std::vector<bool> done) {
  std::vector<ChecklistItem> items;
  for (std::size_t i = 0; i < done.size(); ++i) {
    items.emplace_back(ChecklistItem::Fields{.id = "i" + std::to_string(i), .title = "Item", .isCompleted = done[i]});
  }
  return Checklist({.id = "c", .title = "Checklist", .items = std::move(items)});
}

TEST(ChecklistRulesTest, TitlesAndCounts) {
  EXPECT_EQ(newChecklistTitle(0), "Checklist");
  EXPECT_EQ(newChecklistTitle(1), "Checklist 2");
  EXPECT_EQ(newChecklistTitle(9), "Checklist 10");
  EXPECT_EQ(checklistDoneCount(listOf({})), 0u);
  EXPECT_EQ(checklistDoneCount(listOf({true, false, true, false, false})), 2u);
}

TEST(ChecklistRulesTest, RenameTrimsAndIgnoresBlankOrUnchangedTitles) {
  const Checklist list = listOf({});
  EXPECT_EQ(renamedChecklist(list, "  Groceries ")->title(), "Groceries");
  EXPECT_FALSE(renamedChecklist(list, "   "));
  EXPECT_FALSE(renamedChecklist(list, " Checklist "));
}

TEST(ChecklistRulesTest, NewItemsAreOpenWithAFreshIdAtTheEnd) {
  const Checklist list = listOf({true});
  EXPECT_FALSE(checklistWithNewItem(list, " \t "));
  const Checklist added = *checklistWithNewItem(list, "  Milk ");
  ASSERT_EQ(added.items().size(), 2u);
  const ChecklistItem& item = added.items().back();
  EXPECT_EQ(item.title(), "Milk");
  EXPECT_FALSE(item.isCompleted());
  // The fixed 4 and the [89ab] are the version and variant marks of a random UUID.
  const QRegularExpression v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  EXPECT_TRUE(v4.match(QString::fromStdString(item.id())).hasMatch()) << item.id();
  // The same title added to the same list must still get another id, so an id cannot be derived
  // from title or position.
  EXPECT_NE(checklistWithNewItem(list, "Milk")->items().back().id(), item.id());
}

TEST(ChecklistRulesTest, ToggleAndDeleteChangeOnlyTheirItem) {
  const Checklist list = listOf({false, true, false});
  const auto done = [](const Checklist& c) {
    std::vector<bool> flags;
    for (const ChecklistItem& item : c.items()) flags.push_back(item.isCompleted());
    return flags;
  };
  EXPECT_EQ(done(checklistWithItemToggled(list, "i0", true)), (std::vector<bool>{true, true, false}));
  // An explicit value sets the state, while nullopt flips it: "i1" was done and becomes open.
  EXPECT_EQ(done(checklistWithItemToggled(list, "i1", std::nullopt)), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(done(checklistWithItemToggled(list, "missing", true)), done(list));
  const Checklist without = checklistWithoutItem(list, "i1");
  ASSERT_EQ(without.items().size(), 2u);
  EXPECT_EQ(without.items()[0].id(), "i0");
  EXPECT_EQ(without.items()[1].id(), "i2");
}

}  // namespace
}  // namespace velmora
