/*
 * Tests lists of records that live in a box. A list is stored as keys and finds its records in the
 * box when it is resolved, so what it yields follows what the box holds at that moment. The tests
 * put records in the box "items" and lists in the untyped box "lists", then change, delete or
 * reopen around them and compare the names that come out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/store/cask_error.h"
#include "app/data/store/cask_list.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using testing::item;
using testing::Item;
using testing::errorOf;
using testing::TestCask;

class CaskListTest : public velmora::testing::TempDataFolderTest {
 protected:
  TestCask cask{dataFolder.file("profile")};
  std::shared_ptr<Box> items = cask.openBox<Item>("items");
  std::shared_ptr<Box> lists = cask.openBox("lists");

  // Reads the record back after the put because a list accepts only records that its box holds;
  // one fresh from item() is refused.
  CaskList::Object stored(const std::string& key) {
    items->putValue(key, item(key));
    return items->getValue(key).record<Item>();
  }
  // Each call resolves the list anew, which also drops records that have left the box. The cast
  // relies on the records being Items.
  std::vector<std::string> names(CaskList& list) {
    std::vector<std::string> result;
    for (const auto& object : list.resolveObjects()) result.push_back(static_cast<const Item&>(*object).name);
    return result;
  }
};

TEST_F(CaskListTest, AStoredListResolvesTheRecordsThatAreStillThere) {
  auto list = std::make_shared<CaskList>(items);
  list->addAll({stored("a"), stored("b"), stored("c")});
  lists->putValue("list", list);
  items->deleteKey("b");
  EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "c"}));  // dropped at the next use

  // Closing the boxes makes the next read come from the files. The list was written before b was
  // deleted, so its stored keys still include b.
  cask.closeAll();
  items = cask.openBox<Item>("items");
  lists = cask.openBox("lists");
  // Read back: the keys as stored; b, deleted meanwhile, is passed over.
  CaskListPtr read = lists->getValue("list").get<CaskListPtr>();
  // The keys have to be checked before names() resolves the list, since resolving takes b out.
  EXPECT_EQ(read->keys(), (std::vector<Key>{"a", "b", "c"}));
  EXPECT_EQ(names(*read), (std::vector<std::string>{"a", "c"}));
  lists->putValue("list", read);  // written back with one key less
  cask.closeAll();
  lists = cask.openBox("lists");
  EXPECT_EQ(lists->getValue("list").get<CaskListPtr>()->keys(), (std::vector<Key>{"a", "c"}));
}

TEST_F(CaskListTest, ChangesKeepEveryRecordLinkedOncePerPlace) {
  auto list = std::make_shared<CaskList>(items);
  const auto a = stored("a"), b = stored("b"), c = stored("c"), d = stored("d");
  list->addAll({a, b, c});
  list->set(0, a);  // over itself: still linked
  EXPECT_TRUE(list->remove(b));
  EXPECT_FALSE(list->remove(b));
  EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "c"}));
  list->add(d);
  EXPECT_EQ(list->removeAt(1), c);
  EXPECT_EQ(list->removeLast(), d);
  list->addAll({c, d});
  // The list is a, c, d here. Skipping one source element leaves b, c for places 1 and 2, which
  // gives a, b, c; c moves from place 1 to 2 and must stay linked.
  list->setRange(1, 3, {b, b, c}, 1);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c"}));

  // A record that leaves the box drops out; the others must still be linked to stay.
  items->deleteKey("b");
  EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "c"}));
  // The list holds the earlier instance, so the same key with another record does not keep c in
  // it.
  items->putValue("c", item("c2"));  // a new instance replaces c
  EXPECT_EQ(names(*list), (std::vector<std::string>{"a"}));
  list->setLength(0);
  EXPECT_THROW(list->removeLast(), std::logic_error);
}

TEST_F(CaskListTest, RecordsOutsideItsBoxAndBoxesNotOpenAreRefused) {
  auto list = std::make_shared<CaskList>(items);
  auto others = cask.openBox<Item>("others");
  others->putValue("x", item("x"));
  const std::string notHere = "CaskObjects needs to be in the box \"items\".";
  EXPECT_EQ(errorOf([&] { list->add(others->getValue("x").record<Item>()); }), notHere);
  EXPECT_EQ(errorOf([&] { list->add(item("loose")); }), notHere);

  // Building a list from a box name and keys raises nothing; the box is looked up when the list is
  // resolved.
  CaskList unopened("missing", {Key("a")}, &cask);
  EXPECT_EQ(errorOf([&] { unopened.resolveObjects(); }),
            "To use this list, you have to open the box \"missing\" first.");
  lists->putValue("k", std::string("no record"));
  CaskList ofTexts("lists", {Key("k")}, &cask);
  EXPECT_EQ(errorOf([&] { ofTexts.resolveObjects(); }), "This object is currently not in a box.");
}

}  // namespace
}  // namespace velmora::store
