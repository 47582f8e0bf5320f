/*
 * Runs the label notifier over a profile's real storage at two moments: when a label is added, and
 * when a fresh container first reads labels that carry no board. The containers of one test share
 * the stored boxes, so a second container can stand for a viewer or for a reopened profile. What
 * the second one is to find must therefore be stored before it reads the labels.
 */
#include "app/boards/holders/label_list_notifier.h"

#include <gtest/gtest.h>

#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

class LabelListNotifierTest : public testing::ProfileTest {
 protected:
  // Tags hold label ids, not label names, which is why the callers pass shared.id(). Title, column
  // and priority are fillers.
  static Task cardCarrying(const std::string& id, const std::string& boardId, std::vector<std::string> tags) {
    return Task(Task::Fields{.id = id, .title = id, .description = std::nullopt, .boardId = boardId,
                             .columnId = "c", .priority = "medium", .deadline = std::nullopt,
                             .createdAt = DateTime::now(), .tags = std::move(tags), .subtasks = {},
                             .order = 1});
  }
};

TEST_F(LabelListNotifierTest, AddLabelStoresAndListsItForAnEditorOnly) {
  StateContainer container;
  const auto added = container.notifier(labelsProvider).addLabel(std::string("b1"), -1, "Bug");
  ASSERT_TRUE(added);
  // The -1 passed in comes back unchanged as colorValue, while colorIndex is 0 for this first
  // label.
  EXPECT_EQ(added->colorIndex(), 0);
  EXPECT_EQ(added->colorValue(), -1);
  EXPECT_EQ(added->boardId(), "b1");
  ASSERT_EQ(container.read(labelsProvider).size(), 1u);
  EXPECT_EQ(container.read(labelsProvider)[0].name(), "Bug");
  EXPECT_EQ(labelsBox().values().size(), 1u);

  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  EXPECT_FALSE(viewer.notifier(labelsProvider).addLabel(std::nullopt, -1, "Nope"));
  // The refused add must leave the one label of the first container, both in the list and in the
  // box.
  EXPECT_EQ(viewer.read(labelsProvider).size(), 1u);
  EXPECT_EQ(labelsBox().values().size(), 1u);
}

TEST_F(LabelListNotifierTest, NewHolderGivesBoardlessLabelsTheBoardOfTheFirstCarrier) {
  StateContainer container;
  const Label shared = *container.notifier(labelsProvider).addLabel(std::nullopt, -1, "Shared");
  // No card carries this label, so it is the case that must stay without a board.
  const Label unused = *container.notifier(labelsProvider).addLabel(std::nullopt, 4, "Unused");
  const TaskRepository& tasks = container.read(taskRepositoryProvider);
  // Key order decides the first carrier: "a-card" comes before "z-card".
  tasks.saveTask(cardCarrying("z-card", "board-z", {shared.id()}));
  // Saved last although its key sorts first, so "board-a" cannot come from saving order.
  tasks.saveTask(cardCarrying("a-card", "board-a", {shared.id()}));

  StateContainer reopened;  // as at the next opening of the profile
  const auto& labels = reopened.read(labelsProvider);
  ASSERT_EQ(labels.size(), 2u);
  for (const Label& label : labels) {
    const std::optional<std::string> expected =
        label.id() == shared.id() ? std::optional<std::string>("board-a") : std::nullopt;
    EXPECT_EQ(label.boardId(), expected) << label.name();
  }
}

}  // namespace
}  // namespace velmora
