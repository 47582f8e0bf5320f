/*
 * Checks listing, adding, moving, updating and deleting brainstorms, and that a viewer can do none
 * of the changes. Each test fills the box directly, then creates a container and works through the
 * notifier, comparing the published list with the stored records. Where the number of writes
 * matters, the test notes the end of the box file first and later reads the keys written from
 * there on. The reorder cases share one test body and differ in the moved record, the index and
 * the expected writes.
 */
#include "app/model/library/brainstorm_list_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/data/repositories/test_records.h"
#include "tests/model/library/library_test_records.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using testing::idsOf;
using testing::testBrainstorm;

// The helpers read the box and not the notifier's list, so a change that was published but not
// stored is noticed.
class BrainstormListNotifierTest : public testing::ProfileTest {
 protected:
  // Bypasses the notifier, which is not told of these records; the tests therefore call it before
  // they create the container.
  static void put(std::initializer_list<Brainstorm> brainstorms) {
    for (const Brainstorm& b : brainstorms) brainstormsBox().put(b);
  }
  // The record has to exist, as the lookup result is dereferenced unchecked.
  static double storedOrder(const std::string& id) { return brainstormsBox().get(id)->order(); }
  static std::map<std::string, double> storedOrders(std::initializer_list<std::string> ids) {
    std::map<std::string, double> orders;
    for (const std::string& id : ids) orders[id] = storedOrder(id);
    return orders;
  }
  // Where the next write goes, once the first read of the edit right has given unassigned
  // records their space (which rewrites them).
  static std::int64_t boxEndAfterStart(StateContainer& container) {
    container.read(canEditProvider);
    // Later writes land from this offset on, so reading keys from here leaves out the setup and
    // the space assignment.
    return brainstormsBox().box().file().writeOffset();
  }
};

TEST_F(BrainstormListNotifierTest, ListsTheCurrentSpaceByOrderThenNewestFirst) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The values probe the edges of the ordering. -0.0 and 0.0 compare equal with <, yet -0.0 has to
  // come first; NaN compares false with everything and has to go last. The two records of order 5
  // are told apart by creation time, 2000 before 1000. Records without a space are listed together
  // with the one in "personal".
  put({testBrainstorm("nan", nan), testBrainstorm("old5", 5, std::nullopt, std::nullopt, 1000),
       testBrainstorm("new5", 5, std::nullopt, "personal", 2000), testBrainstorm("zero", 0.0),
       testBrainstorm("minusZero", -0.0), testBrainstorm("team", 1, std::nullopt, "team")});

  StateContainer container;
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre("minusZero", "zero", "new5", "old5", "nan"));
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre("team"));
}

TEST_F(BrainstormListNotifierTest, AddPutsTheNewBrainstormIntoTheCurrentSpaceAndFolderAtTheTop) {
  put({testBrainstorm("existing", 10, "f", "team")});
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");

  // The name keeps its outer spaces. Order 0 lies below the 10 of the existing record, which puts
  // the new one at the top.
  const Brainstorm added = *container.notifier(brainstormsProvider).addBrainstorm("  Idea ", "about", "f", 3);
  EXPECT_EQ(added.name(), "  Idea ");
  EXPECT_EQ(added.description(), "about");
  EXPECT_EQ(added.colorIndex(), 3);
  EXPECT_EQ(added.folderId(), "f");
  EXPECT_EQ(added.spaceId(), "team");
  EXPECT_EQ(added.order(), 0);
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre(added.id(), "existing"));

  // Without a folder argument the record goes to the root, but still into the selected space.
  const Brainstorm atRoot = *container.notifier(brainstormsProvider).addBrainstorm("Root");
  EXPECT_EQ(atRoot.folderId(), std::nullopt);
  EXPECT_EQ(brainstormsBox().get(atRoot.id())->spaceId(), "team");
}

TEST_F(BrainstormListNotifierTest, MoveWithoutIndexGoesOneAboveTheLargestOrderOfTheTarget) {
  // The NaN record sits in the target folder to show that it does not take part in the search for
  // the largest order.
  put({testBrainstorm("moved", 3, "source"), testBrainstorm("f10", 10, "full"), testBrainstorm("f30", 30, "full"),
       testBrainstorm("root7", 7), testBrainstorm("teamRoot50", 50, std::nullopt, "team"),
       testBrainstorm("nanInFull", std::numeric_limits<double>::quiet_NaN(), "full")});
  StateContainer container;
  BrainstormListNotifier& list = container.notifier(brainstormsProvider);

  // An empty folder counts as having 0 as its largest order, so the result is 0 + 1 = 1.
  list.moveBrainstorm("moved", "empty");
  EXPECT_EQ(brainstormsBox().get("moved")->folderId(), "empty");
  EXPECT_EQ(storedOrder("moved"), 1);

  // The largest usable order in "full" is 30, which gives 31.
  list.moveBrainstorm("moved", "full");
  EXPECT_EQ(storedOrder("moved"), 31);
  // Again into the same folder: its own order does not count.
  list.moveBrainstorm("moved", "full");
  EXPECT_EQ(storedOrder("moved"), 31);

  // The root is compared across every space.
  list.moveBrainstorm("moved", std::nullopt);
  EXPECT_EQ(brainstormsBox().get("moved")->folderId(), std::nullopt);
  // The largest root order is the 50 of the team's record, not the 7 of the record beside it, so
  // the result is 51.
  EXPECT_EQ(storedOrder("moved"), 51);

  const std::int64_t before = boxEndAfterStart(container);
  list.moveBrainstorm("unknown", "full");
  EXPECT_TRUE(testing::writtenKeysFrom(brainstormsBox().box(), before).empty());
}

// One move within or into folder "f". The expected writes leave out the move's own first write,
// which the test checks separately.
struct ReorderCase {
  const char* name;
  const char* moved;
  std::int64_t index;
  std::vector<std::string> expectedList;  // the folder "f" afterwards
  std::vector<std::string> expectedWrites;
};

class BrainstormReorderTest : public BrainstormListNotifierTest,
                              public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(BrainstormReorderTest, RenumbersTheFolderByTensAndWritesOnlyChangedOrders) {
  const ReorderCase& c = GetParam();
  // "D" lies in another folder with order 5, below the others, so its old order cannot explain
  // where it ends up.
  put({testBrainstorm("A", 10, "f"), testBrainstorm("B", 20, "f"), testBrainstorm("C", 30, "f"),
       testBrainstorm("D", 5, "other")});
  StateContainer container;
  const std::int64_t before = boxEndAfterStart(container);

  container.notifier(brainstormsProvider).moveBrainstorm(c.moved, "f", c.index);

  std::vector<std::string> inFolder;
  for (const Brainstorm& b : container.read(brainstormsProvider)) {
    if (b.folderId() == "f") inFolder.push_back(b.id());
  }
  EXPECT_EQ(inFolder, c.expectedList);
  for (std::size_t p = 0; p < inFolder.size(); ++p) {
    EXPECT_EQ(storedOrder(inFolder[p]), static_cast<double>(p + 1) * 10) << inFolder[p];
  }
  // The move's own folder write comes first, then the renumbering.
  std::vector<std::string> writes = testing::writtenKeysFrom(brainstormsBox().box(), before);
  // The test must stop here when nothing was written, because front() and erase() need an element.
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.front(), c.moved);
  writes.erase(writes.begin());
  EXPECT_EQ(writes, c.expectedWrites);
}

// Renumbering gives 10, 20, 30 and skips records that already hold their number. In
// NegativeGoesFirst, B goes from 20 to 10 and A from 10 to 20, while C keeps 30 and is not
// written. In FromAnotherFolderBetweenTwo, A keeps 10, D gets 20, B 30 and C 40. Indices outside
// the list are brought to its nearest end.
INSTANTIATE_TEST_SUITE_P(
    Indices, BrainstormReorderTest,
    ::testing::Values(ReorderCase{"LastToFirst", "C", 0, {"C", "A", "B"}, {"C", "A", "B"}},
                      ReorderCase{"BeyondTheEndGoesLast", "A", 99, {"B", "C", "A"}, {"B", "C", "A"}},
                      ReorderCase{"NegativeGoesFirst", "B", -3, {"B", "A", "C"}, {"B", "A"}},
                      ReorderCase{"SamePlaceWritesNothingMore", "B", 1, {"A", "B", "C"}, {}},
                      ReorderCase{"FromAnotherFolderBetweenTwo", "D", 1, {"A", "D", "B", "C"}, {"D", "B", "C"}}),
    [](const ::testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.name); });

TEST_F(BrainstormListNotifierTest, ReorderLeavesTheOrdersOfOtherSpacesAlone) {
  // T1 and T2 are at the root too, but in other spaces. Unlike a move without an index,
  // renumbering has to stay within the current space.
  put({testBrainstorm("A", 10), testBrainstorm("B", 20), testBrainstorm("T1", 15, std::nullopt, "team"),
       testBrainstorm("T2", 3, std::nullopt, "viewerSpace"), testBrainstorm("Nan", std::nan(""), std::nullopt)});
  StateContainer container;
  const std::int64_t before = boxEndAfterStart(container);

  container.notifier(brainstormsProvider).moveBrainstorm("B", std::nullopt, 0);

  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre("B", "A", "Nan"));
  EXPECT_EQ(storedOrders({"B", "A", "Nan", "T1", "T2"}),
            (std::map<std::string, double>{{"B", 10}, {"A", 20}, {"Nan", 30}, {"T1", 15}, {"T2", 3}}));
  // B appears twice: once for the move itself and once for its order going from 20 to 10. The NaN
  // order is replaced by 30.
  EXPECT_THAT(testing::writtenKeysFrom(brainstormsBox().box(), before), ElementsAre("B", "B", "A", "Nan"));
}

TEST_F(BrainstormListNotifierTest, UpdateStoresTheWholeRecordAndDeleteRemovesOnlyTheRecord) {
  put({testBrainstorm("a", 10, "f"), testBrainstorm("b", 20)});
  nodesBox().put(testing::testNode("n1", std::nullopt, "a"));
  StateContainer container;
  BrainstormListNotifier& list = container.notifier(brainstormsProvider);

  // The update takes a complete record, so the change starts from the stored one; this is what
  // keeps the folder "f".
  list.updateBrainstorm(brainstormsBox().get("a")->copyWith({.name = "Renamed"}));
  EXPECT_EQ(container.read(brainstormsProvider).front().name(), "Renamed");
  EXPECT_EQ(brainstormsBox().get("a")->folderId(), "f");

  list.deleteBrainstorm("a");
  EXPECT_THAT(idsOf(container.read(brainstormsProvider)), ElementsAre("b"));
  EXPECT_FALSE(brainstormsBox().get("a"));
  // Deleting the brainstorm leaves its nodes in their box, so a caller that wants them gone has to
  // remove them itself.
  EXPECT_TRUE(nodesBox().get("n1"));
}

TEST_F(BrainstormListNotifierTest, AViewerChangesAndAddsNothing) {
  put({testBrainstorm("a", 10, std::nullopt, "team"), testBrainstorm("b", 20, std::nullopt, "team")});
  nodesBox().put(testing::testNode("n1", std::nullopt, "a"));
  StateContainer container;
  container.notifier(currentSpaceIdProvider).selectSpace("team");
  // Takes the edit right away without setting up a role, so the refusals below rest on this
  // provider alone.
  container.override(canEditProvider, [](Ref&) { return false; });
  BrainstormListNotifier& list = container.notifier(brainstormsProvider);
  int heard = 0;
  Subscription onList = container.listen(brainstormsProvider, [&](const auto&) { ++heard; });
  const std::int64_t before = boxEndAfterStart(container);

  // Both kinds of move are tried, with and without an index, since they store their orders
  // differently.
  list.moveBrainstorm("b", "f");
  list.moveBrainstorm("b", std::nullopt, 0);
  list.updateBrainstorm(brainstormsBox().get("a")->copyWith({.name = "Renamed"}));
  list.deleteBrainstorm("a");
  EXPECT_FALSE(list.duplicateBrainstorm(
      "a", {.nodes = nodesBox().values(), .nodeFactory = {}, .updateNode = {}}));  // never called

  EXPECT_TRUE(testing::writtenKeysFrom(brainstormsBox().box(), before).empty());
  // Deletions are looked up separately from writes, so both checks are needed to show an untouched
  // box.
  EXPECT_TRUE(testing::deletedKeysFrom(brainstormsBox().box(), before).empty());
  EXPECT_EQ(heard, 0);
  EXPECT_THAT(idsOf(list.state()), ElementsAre("a", "b"));

  // A new brainstorm too: the team's server would refuse its push and sync would stay in error.
  EXPECT_FALSE(list.addBrainstorm("Mine"));
  EXPECT_TRUE(testing::writtenKeysFrom(brainstormsBox().box(), before).empty());
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace velmora
