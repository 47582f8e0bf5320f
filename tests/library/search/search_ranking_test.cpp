/*
 * Pins down how search hits are ranked and which records get into the index. The ranking cases run
 * as one parameterised test that feeds a small index and a query to searchHits and compares names
 * in order; a separate test compares kinds, which names cannot show. The last test builds an index
 * from library records and compares it whole, including the order of its groups.
 */
#include "app/library/search/search_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/model/library/library_test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

// The name doubles as the id, and space and count are the same for all, so kind and name are what
// is left to rank by.
SearchHit hit(HitKind kind, std::string name) { return {kind, name, name, "personal", "Personal", 0}; }

std::vector<std::string> namesOf(const std::vector<SearchHit>& hits) {
  std::vector<std::string> names;
  for (const SearchHit& h : hits) names.push_back(h.name);
  return names;
}

struct RankingCase {
  const char* name;
  std::vector<SearchHit> index;
  std::string query;
  std::vector<std::string> expected;
  // GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
  // raw bytes of the struct.
  friend void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.name; }
};

class SearchRankingTest : public ::testing::TestWithParam<RankingCase> {};

TEST_P(SearchRankingTest, RanksTheHits) {
  EXPECT_THAT(namesOf(searchHits(GetParam().index, GetParam().query)), ElementsAreArray(GetParam().expected));
}

// In the first case " PLA " is trimmed and matched without regard to case: "Plan" begins with it,
// "Weekly plan" has it at the start of a word and "Airplane" inside one, which gives that order.
// In the last case nine names match equally well and x9 is cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRankingTest,
    ::testing::Values(
        RankingCase{"StartThenWordThenInside",
                    {hit(HitKind::brainstorm, "Airplane"), hit(HitKind::brainstorm, "Weekly plan"),
                     hit(HitKind::brainstorm, "Plan")},
                    " PLA ",
                    {"Plan", "Weekly plan", "Airplane"}},
        RankingCase{"BoardsAndBrainstormsBeforeFoldersBeforeSpaces",
                    {hit(HitKind::space, "Ideas"), hit(HitKind::folder, "Ideas"), hit(HitKind::board, "Ideas")},
                    "ideas",
                    {"Ideas", "Ideas", "Ideas"}},
        RankingCase{"ShorterNamesFirst", {hit(HitKind::board, "abc"), hit(HitKind::board, "ab")}, "a", {"ab", "abc"}},
        RankingCase{"BlankQueryFindsNothing", {hit(HitKind::board, "a")}, "   ", {}},
        RankingCase{"AtMostEight",
                    {hit(HitKind::board, "x1"), hit(HitKind::board, "x2"), hit(HitKind::board, "x3"),
                     hit(HitKind::board, "x4"), hit(HitKind::board, "x5"), hit(HitKind::board, "x6"),
                     hit(HitKind::board, "x7"), hit(HitKind::board, "x8"), hit(HitKind::board, "x9")},
                    "x",
                    {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The input is in the reverse of the expected order, so merely keeping the input order would fail.
TEST(SearchRankingKindsTest, KindGroupDecidesBetweenEqualNames) {
  const std::vector<SearchHit> hits = searchHits(
      {hit(HitKind::space, "Ideas"), hit(HitKind::folder, "Ideas"), hit(HitKind::brainstorm, "Ideas")}, "ideas");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].kind, HitKind::brainstorm);
  EXPECT_EQ(hits[1].kind, HitKind::folder);
  EXPECT_EQ(hits[2].kind, HitKind::space);
}

TEST(SearchIndexTest, ListsTheRecordsOfListedSpacesOnly) {
  const Space personal({.id = "personal", .name = "Personal", .isPersonal = true, .createdAt = DateTime::now(), .members = {}});
  const Space team({.id = "team", .name = "Team", .createdAt = DateTime::now(),
                    .members = {SpaceMember({"u1", "A", "a@x", "owner", false, std::nullopt}),
                                SpaceMember({"u2", "B", "b@x", "viewer", false, std::nullopt})}});
  // "left" belongs to the space "gone", which is not among the spaces passed in, so it must not
  // appear.
  const std::vector<SearchHit> index =
      buildSearchIndex({personal, team},
                       {testing::testBrainstorm("mine", 0), testing::testBrainstorm("theirs", 0, std::nullopt, "team"),
                        testing::testBrainstorm("left", 0, std::nullopt, "gone")},
                       {}, {testing::testFolder("f", std::nullopt, "team", "board")});
  // Records come before the spaces themselves. The last number is the member count on a space's
  // own entry, 2 for Team, and 0 on its records.
  EXPECT_EQ(index, (std::vector<SearchHit>{
                       {HitKind::brainstorm, "mine", "mine", "personal", "Personal", 0},
                       {HitKind::brainstorm, "theirs", "theirs", "team", "Team", 0},
                       {HitKind::folder, "f", "f", "team", "Team", 0},
                       {HitKind::space, "personal", "Personal", "personal", "Personal", 0},
                       {HitKind::space, "team", "Team", "team", "Team", 2},
                   }));
}

}  // namespace
}  // namespace velmora
