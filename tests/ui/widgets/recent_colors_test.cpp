#include "app/ui/widgets/recent_colors.h"

#include "tests/ui/widgets/fake_recent_colors_storage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Colors = std::vector<std::int64_t>;

TEST(RecentColorsTest, PushPutsTheColourFirstWithoutDuplicatesAndAtMostTen) {
  const struct {
    Colors before;
    std::int64_t pushed;
    Colors after;
  } cases[] = {
      {{}, 5, {5}},
      {{1, 2, 3}, 2, {2, 1, 3}},
      {{1, 2, 3}, 1, {1, 2, 3}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(withRecentColor(c.before, c.pushed), c.after);
}

TEST(RecentColorsTest, HolderReadsOnceAndWritesEveryPushAtOnce) {
  testing::FakeProfiles profiles;
  auto& storage = profiles.storages[0];
  storage->stored = {0xFF112233, 0xFF445566};
  StateContainer container;
  profiles.serve(container);
  EXPECT_EQ(container.read(recentColorsProvider), (Colors{0xFF112233, 0xFF445566}));
  int told = 0;
  Subscription subscription = container.listen(recentColorsProvider, [&](const Colors&) { ++told; });

  auto& recent = container.notifier(recentColorsProvider);
  recent.pushRecentColor(0xFF445566);
  EXPECT_EQ(storage->stored, (Colors{0xFF445566, 0xFF112233}));
  recent.pushRecentColor(0xFF778899);
  EXPECT_EQ(storage->stored, (Colors{0xFF778899, 0xFF445566, 0xFF112233}));
  EXPECT_EQ(container.read(recentColorsProvider), storage->stored);
  EXPECT_EQ(storage->reads, 1);
  EXPECT_EQ(storage->writes, 2);
  EXPECT_EQ(told, 2);
}

TEST(RecentColorsTest, AnotherProfileBringsItsOwnListAndTheOldOneIsNotWritten) {
  testing::FakeProfiles profiles;
  StateContainer container;
  profiles.serve(container);
  container.notifier(recentColorsProvider).pushRecentColor(7);
  std::vector<Colors> heard;
  Subscription subscription = container.listen(recentColorsProvider, [&](const Colors& c) { heard.push_back(c); });

  profiles.openAnother(container, {0xFF000001});
  EXPECT_EQ(heard, (std::vector<Colors>{{0xFF000001}}));
  container.notifier(recentColorsProvider).pushRecentColor(8);
  EXPECT_EQ(profiles.storages[1]->stored, (Colors{8, 0xFF000001}));
  EXPECT_EQ(profiles.storages[0]->stored, (Colors{7}));
}

}  // namespace
}  // namespace velmora
