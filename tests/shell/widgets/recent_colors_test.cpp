#include "app/shell/widgets/recent_colors.h"

#include "tests/shell/widgets/fake_recent_colors_storage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Colors = std::vector<std::int64_t>;
using testing::FakeRecentColorsStorage;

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
  auto storage = std::make_shared<FakeRecentColorsStorage>(Colors{0xFF112233, 0xFF445566});
  RecentColorsNotifier recent(storage);
  EXPECT_EQ(recent.colors(), (Colors{0xFF112233, 0xFF445566}));
  int told = 0;
  const int id = recent.listen([&] { ++told; });

  recent.pushRecentColor(0xFF445566);
  EXPECT_EQ(storage->stored, (Colors{0xFF445566, 0xFF112233}));
  recent.pushRecentColor(0xFF778899);
  EXPECT_EQ(storage->stored, (Colors{0xFF778899, 0xFF445566, 0xFF112233}));
  EXPECT_EQ(recent.colors(), storage->stored);
  EXPECT_EQ(storage->reads, 1);
  EXPECT_EQ(storage->writes, 2);
  EXPECT_EQ(told, 2);

  recent.unlisten(id);
  recent.pushRecentColor(1);
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace velmora
