/*
 * Checks the set of collapsed brainstorm folders, which is kept in the UI state box of the open
 * profile. Toggling adds or removes an id and expanding just removes one; each real change is
 * stored as a whole list in the order of collapsing. The tests compare the notifier's state with
 * the raw stored value and count writes from a noted file offset. The set is loaded again when the
 * storage generation rises after a change of profile.
 */
#include "app/model/library/collapsed_folders_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/profile/profile_storage.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CollapsedFoldersNotifierTest : public testing::ProfileTest {
 protected:
  static store::Value stored() { return uiStateBox()->getValue(store::Key(kCollapsedBrainstormFoldersKey)); }
  static std::vector<std::string> writesFrom(std::int64_t offset) {
    return testing::writtenKeysFrom(*uiStateBox(), offset);
  }
  static std::int64_t boxEnd() { return uiStateBox()->file().writeOffset(); }
};

TEST_F(CollapsedFoldersNotifierTest, TogglesAndExpandsStoringOnlyRealChanges) {
  StateContainer container;
  CollapsedFoldersNotifier& collapsed = container.notifier(collapsedFoldersProvider);
  EXPECT_THAT(collapsed.state(), IsEmpty());
  const std::int64_t start = boxEnd();

  // "a" is not collapsed, so expanding it changes nothing and must not cause a write.
  collapsed.expandFolder("a");
  EXPECT_THAT(writesFrom(start), IsEmpty());

  collapsed.toggleFolderCollapsed("b");
  collapsed.toggleFolderCollapsed("a");
  EXPECT_THAT(collapsed.state(), ElementsAre("b", "a"));
  EXPECT_EQ(stored(), store::Value(store::TextList{"b", "a"}));

  // The first toggle takes "b" out and the second appends it, so the order goes from b, a over a
  // to a, b.
  collapsed.toggleFolderCollapsed("b");
  collapsed.toggleFolderCollapsed("b");
  EXPECT_THAT(collapsed.state(), ElementsAre("a", "b"));
  // Four toggles give four writes; the earlier expand adds none.
  EXPECT_EQ(writesFrom(start).size(), 4u);

  const std::int64_t beforeExpand = boxEnd();
  collapsed.expandFolder("a");
  EXPECT_THAT(collapsed.state(), ElementsAre("b"));
  EXPECT_EQ(stored(), store::Value(store::TextList{"b"}));
  EXPECT_EQ(writesFrom(beforeExpand).size(), 1u);
}

TEST_F(CollapsedFoldersNotifierTest, EachProfileKeepsItsOwnSetAcrossAReopen) {
  StateContainer container;
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed("f1");
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed("f2");

  // The new profile has to be open before the generation is raised, because the raise makes the
  // notifier read the box again. The container stays the same throughout, so a set left over from
  // the previous profile would show.
  const auto openAndRaise = [&](const char* profile) {
    closeProfileStorage();
    openProfileStorage(profile);
    container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  };
  openAndRaise(kOtherProfile);
  EXPECT_THAT(container.read(collapsedFoldersProvider), IsEmpty());
  container.notifier(collapsedFoldersProvider).toggleFolderCollapsed("other");

  openAndRaise(kProfile);
  EXPECT_THAT(container.read(collapsedFoldersProvider), ElementsAre("f1", "f2"));
  openAndRaise(kOtherProfile);
  EXPECT_THAT(container.read(collapsedFoldersProvider), ElementsAre("other"));
}

TEST_F(CollapsedFoldersNotifierTest, KeepsTheTextsOfAListOfAnyValues) {
  // The list mixes types: the number 7 is skipped, and the texts around it keep their order.
  uiStateBox()->putValue(store::Key(kCollapsedBrainstormFoldersKey),
                         store::Value(store::ValueList{store::Value("x"), store::Value(7), store::Value("y")}));
  StateContainer container;
  EXPECT_THAT(container.read(collapsedFoldersProvider), ElementsAre("x", "y"));
}

TEST_F(CollapsedFoldersNotifierTest, AStoredListThatRepeatsAnIdLoadsItOnce) {
  uiStateBox()->putValue(store::Key(kCollapsedBrainstormFoldersKey), store::Value(store::TextList{"a", "b", "a"}));
  StateContainer container;
  CollapsedFoldersNotifier& collapsed = container.notifier(collapsedFoldersProvider);
  EXPECT_THAT(collapsed.state(), ElementsAre("a", "b"));

  // The next change writes the list as loaded, so the repeated "a" disappears from storage as
  // well.
  collapsed.toggleFolderCollapsed("c");
  EXPECT_EQ(stored(), store::Value(store::TextList{"a", "b", "c"}));
}

}  // namespace
}  // namespace velmora
