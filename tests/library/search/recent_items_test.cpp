/*
 * Checks how the list of recently opened items is kept, stored and matched against the search
 * index. The notifier writes its list as JSON text into the UI state box, and the loading tests
 * read it through a new StateContainer, so the result has to come from the box and not from
 * memory. The last test needs no profile: it passes plain vectors to recentHits.
 */
#include "app/library/search/recent_items_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/profile/profile_storage.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecentItemsTest : public testing::ProfileTest {
 protected:
  static void store(const std::string& text) { uiStateBox()->putValue(store::Key(kRecentSearchesKey), store::Value(text)); }
};

TEST_F(RecentItemsTest, StoredListSurvivesAReopenedProfile) {
  {
    StateContainer container;
    auto& recent = container.notifier(recentItemsProvider);
    recent.addRecentItem(HitKind::board, "b1");
    recent.addRecentItem(HitKind::brainstorm, "m1");
    // Adding b1 a second time moves it back to the front instead of listing it twice, so the
    // stored order is b1, m1.
    recent.addRecentItem(HitKind::board, "b1");
    recent.addRecentItem(HitKind::folder, "ignored");
  }
  EXPECT_EQ(readText(*uiStateBox(), kRecentSearchesKey),
            R"([{"kind":"board","id":"b1"},{"kind":"brainstorm","id":"m1"}])");
  closeProfileStorage();
  openProfileStorage(kProfile);

  StateContainer container;
  EXPECT_THAT(container.read(recentItemsProvider),
              ElementsAre(RecentItem{"b1", HitKind::board}, RecentItem{"m1", HitKind::brainstorm}));
}

TEST_F(RecentItemsTest, KeepsTheTwentyNewest) {
  StateContainer container;
  auto& recent = container.notifier(recentItemsProvider);
  // Ids 0 to 20 are 21 additions to a list of 20, newest first, so "0" drops off and "1" ends up
  // last.
  for (int i = 0; i < 21; ++i) recent.addRecentItem(HitKind::brainstorm, std::to_string(i));
  ASSERT_EQ(recent.state().size(), 20u);
  EXPECT_EQ(recent.state().front().id, "20");
  EXPECT_EQ(recent.state().back().id, "1");
}

TEST_F(RecentItemsTest, AnyUnreadablePartLoadsAnEmptyList) {
  // One bad entry discards the good ones beside it: a numeric id, an element that is no object,
  // broken JSON, or an object where the array belongs.
  for (const char* text : {R"([{"kind":"board","id":"b1"},{"kind":"board","id":7}])", R"([{"kind":"board","id":"b"},3])",
                           "not json", R"({"kind":"board","id":"b"})"}) {
    SCOPED_TRACE(text);
    store(text);
    StateContainer container;
    EXPECT_THAT(container.read(recentItemsProvider), IsEmpty());
  }
  // An unknown kind is no load failure; the entry is kept and read as a brainstorm.
  store(R"([{"kind":"other","id":"x"}])");
  StateContainer container;
  EXPECT_THAT(container.read(recentItemsProvider), ElementsAre(RecentItem{"x", HitKind::brainstorm}));
}

TEST(RecentHitsTest, SkipsGoneItemsAndTakesAtMostFive) {
  std::vector<SearchHit> index;
  std::vector<RecentItem> items{{"gone", HitKind::board}};
  for (int i = 0; i < 7; ++i) {
    index.push_back({HitKind::board, std::to_string(i), "n", "personal", "Personal", 0});
    items.push_back({std::to_string(i), HitKind::board});
  }
  items.insert(items.begin() + 1, RecentItem{"0", HitKind::brainstorm});  // same id, other kind
  std::vector<std::string> ids;
  // "gone" has no match in the index and is skipped without using up one of the five places.
  for (const SearchHit& h : recentHits(index, items)) ids.push_back(h.id);
  EXPECT_THAT(ids, ElementsAre("0", "1", "2", "3", "4"));
}

}  // namespace
}  // namespace velmora
