/*
 * Exercises the label list notifier against real boxes, including its effect on the cards and
 * events that carry a label. Editor and viewer containers work on the same stored data, so a
 * refused change can be checked in the box as well as in the list. Some tests also look at which
 * records were written, since an unneeded rewrite would not show in the values.
 */
#include "app/model/boards/label_list_notifier.h"

#include <gtest/gtest.h>

#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

class LabelListNotifierTest : public testing::ProfileTest {
 protected:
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
  // A colour value of -1 is stored as it is, with colour index 0.
  EXPECT_EQ(added->colorIndex(), 0);
  EXPECT_EQ(added->colorValue(), -1);
  EXPECT_EQ(added->boardId(), "b1");
  ASSERT_EQ(container.read(labelsProvider).size(), 1u);
  EXPECT_EQ(container.read(labelsProvider)[0].name(), "Bug");
  EXPECT_EQ(labelsBox().values().size(), 1u);

  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  EXPECT_FALSE(viewer.notifier(labelsProvider).addLabel(std::nullopt, -1, "Nope"));
  // The viewer still sees the label the editor added; only adding is refused.
  EXPECT_EQ(viewer.read(labelsProvider).size(), 1u);
  EXPECT_EQ(labelsBox().values().size(), 1u);
}

TEST_F(LabelListNotifierTest, NewHolderGivesBoardlessLabelsTheBoardOfTheFirstCarrier) {
  StateContainer container;
  const Label shared = *container.notifier(labelsProvider).addLabel(std::nullopt, -1, "Shared");
  const Label unused = *container.notifier(labelsProvider).addLabel(std::nullopt, 4, "Unused");
  const TaskRepository& tasks = container.read(taskRepositoryProvider);
  // Key order decides the first carrier: "a-card" comes before "z-card".
  tasks.saveTask(cardCarrying("z-card", "board-z", {shared.id()}));
  // Saved last although its key comes first, so taking the first saved card would give "board-z"
  // and fail.
  tasks.saveTask(cardCarrying("a-card", "board-a", {shared.id()}));

  // The first container created its label notifier before the cards existed. Boards are assigned
  // when a notifier is built, so a new container is needed to see it.
  StateContainer reopened;  // as at the next opening of the profile
  const auto& labels = reopened.read(labelsProvider);
  ASSERT_EQ(labels.size(), 2u);
  for (const Label& label : labels) {
    const std::optional<std::string> expected =
        label.id() == shared.id() ? std::optional<std::string>("board-a") : std::nullopt;
    EXPECT_EQ(label.boardId(), expected) << label.name();
  }
}

// No space is selected here, yet the team's card and event must lose the label too. Records
// without the label must not be written at all.
TEST_F(LabelListNotifierTest, DeletingALabelTakesItOffCardsAndEventsOfEverySpaceAndRewritesNothingElse) {
  StateContainer container;
  const Label doomed = *container.notifier(labelsProvider).addLabel(std::string("b1"), -1, "Bug");
  const Label kept = *container.notifier(labelsProvider).addLabel(std::string("b1"), -1, "Feature");
  const TaskRepository& tasks = container.read(taskRepositoryProvider);
  // The label is on this card twice, so removing only the first occurrence would leave one behind.
  tasks.saveTask(cardCarrying("card-personal", "b1", {doomed.id(), kept.id(), doomed.id()}));
  tasks.saveTask(cardCarrying("card-team", "b-team", {doomed.id()}));
  tasks.saveTask(cardCarrying("card-clean", "b1", {kept.id()}));
  const EventRepository& events = container.read(eventRepositoryProvider);
  const auto eventCarrying = [](const std::string& id, std::optional<std::string> spaceId, std::vector<std::string> tags) {
    return Event({.id = id, .title = id, .description = std::nullopt, .startDate = DateTime::now(), .endDate = DateTime::now(),
                  .startTime = std::nullopt, .endTime = std::nullopt, .category = "", .colorIndex = 0, .isAllDay = true,
                  .tags = std::move(tags), .spaceId = std::move(spaceId)});
  };
  events.saveEvent(eventCarrying("event-team", std::string("team"), {kept.id(), doomed.id()}));
  events.saveEvent(eventCarrying("event-clean", std::nullopt, {kept.id()}));
  // Marks the end of both files after the setup, so that only later writes are counted. It is
  // taken before the viewer's attempt, so a write by the viewer would show up as well.
  const std::int64_t tasksBefore = tasksBox().box().file().writeOffset();
  const std::int64_t eventsBefore = eventsBox().box().file().writeOffset();

  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  viewer.notifier(labelsProvider).deleteLabel(doomed.id());
  EXPECT_EQ(labelsBox().values().size(), 2u) << "a viewer deletes nothing";

  container.notifier(labelsProvider).deleteLabel(doomed.id());
  // The clean card is missing from the written keys, which its unchanged tags alone could not
  // prove.
  EXPECT_EQ(testing::writtenKeysFrom(tasksBox().box(), tasksBefore), (std::vector<std::string>{"card-personal", "card-team"}));
  EXPECT_EQ(testing::writtenKeysFrom(eventsBox().box(), eventsBefore), std::vector<std::string>{"event-team"});
  EXPECT_EQ(tasks.findTaskById("card-personal")->tags(), std::vector<std::string>{kept.id()}) << "every occurrence";
  EXPECT_TRUE(tasks.findTaskById("card-team")->tags().empty());
  // Both events end up with just the kept label: one had the other label removed, the other never
  // had it.
  for (const Event& event : events.loadAllEvents()) EXPECT_EQ(event.tags(), std::vector<std::string>{kept.id()}) << event.id();
  ASSERT_EQ(container.read(labelsProvider).size(), 1u);
  EXPECT_EQ(container.read(labelsProvider)[0].id(), kept.id());
}

TEST_F(LabelListNotifierTest, UpdateLabelStoresTheWholeLabelForAnEditorOnly) {
  StateContainer container;
  const Label label = *container.notifier(labelsProvider).addLabel(std::string("b1"), -1, "Bug");
  StateContainer viewer;
  viewer.override(canEditProvider, [](Ref&) { return false; });
  // The viewer's attempt comes first, so the name read from the box next must still be the
  // original.
  viewer.notifier(labelsProvider).updateLabel(label.copyWith({.name = "Nope"}));
  EXPECT_EQ(labelsBox().values()[0].name(), "Bug");
  // copyWith changes the name and colour only; the board b1 must come through the update
  // unchanged.
  container.notifier(labelsProvider).updateLabel(label.copyWith({.name = "Defect", .colorValue = 3}));
  ASSERT_EQ(container.read(labelsProvider).size(), 1u);
  EXPECT_EQ(container.read(labelsProvider)[0].name(), "Defect");
  EXPECT_EQ(container.read(labelsProvider)[0].colorValue(), 3);
  EXPECT_EQ(container.read(labelsProvider)[0].boardId(), "b1");
}

}  // namespace
}  // namespace velmora
