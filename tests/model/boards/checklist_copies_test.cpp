/*
 * Checks two ways of producing checklists: copying them under new ids, and turning a task's old
 * subtasks into a checklist. The first must replace every id, while the second keeps the item ids
 * and the rest of the task. Both work on records in memory.
 */
#include "app/model/boards/checklist_copies.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/core/uuid_generator.h"

namespace velmora {
namespace {

ChecklistItem item(const std::string& id, const std::string& title, bool done) {
  return ChecklistItem(ChecklistItem::Fields{id, title, done});
}

// The filled-in values, such as order 4 and tag l1, let the conversion test see that unrelated
// fields survive.
Task taskWith(std::vector<ChecklistItem> subtasks, std::vector<Checklist> checklists) {
  return Task(Task::Fields{.id = "t1", .title = "T", .description = "d", .boardId = "b", .columnId = "c",
                           .priority = "high", .deadline = std::nullopt, .createdAt = DateTime{},
                           .tags = {"l1"}, .subtasks = std::move(subtasks), .order = 4,
                           .checklists = std::move(checklists)});
}

TEST(ChecklistsWithNewIds, EveryCopyGetsItsOwnUuid) {
  // Titles repeat on purpose, for checklists and for items, so ids derived from titles would
  // collide.
  const std::vector<Checklist> source{
      Checklist(Checklist::Fields{"k1", "Steps", {item("i1", "Same", true), item("i2", "Same", false)}}),
      Checklist(Checklist::Fields{"k2", "Steps", {item("i3", "Other", false)}}),
  };
  const auto copies = checklistsWithNewIds(source, sharedUuidGenerator());

  ASSERT_EQ(copies.size(), 2u);
  // The fixed 4 marks the UUID version and [89ab] the variant, so an old id such as "k1" or a
  // random string of another form does not match.
  const std::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> ids;
  for (std::size_t c = 0; c < copies.size(); ++c) {
    EXPECT_EQ(copies[c].title(), source[c].title());
    ids.insert(copies[c].id());
    EXPECT_TRUE(std::regex_match(copies[c].id(), v4)) << copies[c].id();
    // Must hold before the loop, which indexes both item lists with the same position.
    ASSERT_EQ(copies[c].items().size(), source[c].items().size());
    for (std::size_t i = 0; i < copies[c].items().size(); ++i) {
      EXPECT_EQ(copies[c].items()[i].title(), source[c].items()[i].title());
      EXPECT_EQ(copies[c].items()[i].isCompleted(), source[c].items()[i].isCompleted());
      EXPECT_TRUE(std::regex_match(copies[c].items()[i].id(), v4));
      ids.insert(copies[c].items()[i].id());
    }
  }
  EXPECT_EQ(ids.size(), 5u);  // two checklists and three items, none shared or kept
  EXPECT_EQ(ids.count("k1") + ids.count("i1"), 0u);
}

TEST(WithLegacySubtasksConverted, MovesSubtasksIntoOneChecklist) {
  // The new checklist takes its id from the task, "legacy-" plus "t1", so it is predictable rather
  // than random. The items keep their own ids, sequence and completion.
  const auto converted = withLegacySubtasksConverted(taskWith({item("s1", "One", true), item("s2", "Two", false)}, {}));
  ASSERT_TRUE(converted);
  EXPECT_TRUE(converted->subtasks().empty());
  ASSERT_EQ(converted->checklists().size(), 1u);
  const Checklist& legacy = converted->checklists().front();
  EXPECT_EQ(legacy.id(), "legacy-t1");
  EXPECT_EQ(legacy.title(), "Checklist");
  ASSERT_EQ(legacy.items().size(), 2u);
  EXPECT_EQ(legacy.items()[0].id(), "s1");
  EXPECT_TRUE(legacy.items()[0].isCompleted());
  EXPECT_EQ(converted->title(), "T");
  EXPECT_EQ(converted->order(), 4);
  EXPECT_EQ(converted->tags(), std::vector<std::string>{"l1"});

  // An empty result means there is nothing to convert. That also holds when the task already has a
  // checklist, even one without items: its subtasks are not merged in.
  EXPECT_FALSE(withLegacySubtasksConverted(taskWith({}, {})));
  EXPECT_FALSE(withLegacySubtasksConverted(
      taskWith({item("s1", "One", false)}, {Checklist(Checklist::Fields{"k", "K", {}})})));
}

}  // namespace
}  // namespace velmora
