#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/key_index.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using testing::fileSize;
using testing::item;
using testing::Item;
using testing::TestCask;

class BoxTest : public velmora::testing::TempDataFolderTest {
 protected:
  TestCask cask{dataFolder.file("profile")};
  std::shared_ptr<Box> box = cask.openBox("items");
  long long size() const { return fileSize(box->file().path()); }
};

std::string placementError(const std::function<void()>& write) {
  try {
    write();
  } catch (const CaskError& error) {
    return error.message();
  }
  return "";
}

TEST_F(BoxTest, GetAnswersTheDefaultOnlyForMissingKeys) {
  box->putValue("null", Value());
  EXPECT_EQ(box->getValue("null", "default"), Value());
  EXPECT_EQ(box->getValue("missing", "default"), Value("default"));
  EXPECT_EQ(box->getValue("missing"), Value());
}

TEST_F(BoxTest, DeadFramesAreCountedAsTheyAreWritten) {
  box->putValue("a", 1);
  box->putValue("a", 2);
  EXPECT_EQ(box->deletedEntries(), 1);

  const long long before = size();
  box->deleteKey("missing");  // nothing is written
  EXPECT_EQ(size(), before);
  EXPECT_EQ(box->deletedEntries(), 1);

  box->deleteKeys({"a", "a"});  // two deletion frames, one retired entry
  EXPECT_EQ(size(), before + 2 * 11);
  EXPECT_EQ(box->deletedEntries(), 2);
  EXPECT_TRUE(box->isBoxEmpty());
}

TEST_F(BoxTest, OneWriteIsOneAppendOfAllItsFrames) {
  box->putAllValues({{"a", 1}, {"b", 2}});
  EXPECT_EQ(size(), 2 * 20);  // length, key 01 01 61, type byte and float64, CRC
  const IndexEntry* b = box->keyIndex().find("b");
  EXPECT_EQ(b->offset, 20);
  EXPECT_EQ(b->length, 20u);
  box->putAllValues({{"c", 3}, {"c", 4}});  // the later pair wins, the earlier frame is dead
  EXPECT_EQ(box->getValue("c"), Value(4));
  EXPECT_EQ(box->keyIndex().find("c")->offset, 60);
  EXPECT_EQ(box->deletedEntries(), 1);
}

TEST_F(BoxTest, ValuesComeInKeyOrder) {
  box->putAllValues({{"b", "under b"}, {"a", "under a"}, {7, "under 7"}});
  std::vector<Value> values(box->boxValues().begin(), box->boxValues().end());
  EXPECT_EQ(values, (std::vector<Value>{"under 7", "under a", "under b"}));
}

TEST_F(BoxTest, ARecordInstanceLivesInOneBoxUnderOneKey) {
  auto other = cask.openBox("others");
  auto record = item("r");
  box->putValue("r", record);
  EXPECT_EQ(record->box(), box);
  EXPECT_EQ(*record->key(), Key("r"));

  EXPECT_EQ(placementError([&] { other->putValue("r", record); }),
            "The same instance of an CaskObject cannot be stored in two different boxes.");
  EXPECT_EQ(placementError([&] { box->putValue("s", record); }),
            "The same instance of an CaskObject cannot be stored with two different keys (\"r\" and \"s\").");
  EXPECT_EQ(placementError([&] { other->putAllValues({{"x", item("n")}, {"y", item("n")}}); }), "");
  auto fresh = item("f");
  EXPECT_EQ(placementError([&] { other->putAllValues({{"p", fresh}, {"q", fresh}}); }),
            "The same instance of an CaskObject cannot be stored with two different keys (\"p\" and \"q\").");
  EXPECT_FALSE(fresh->isInBox());  // a refused write changes nothing
  EXPECT_EQ(other->getValue("p", 0), Value(0));

  other->putValue("copy", std::make_shared<Item>(*record));  // a copy is a new instance
  box->putValue("r", record);                                // same instance, same key
  EXPECT_EQ(box->deletedEntries(), 1);
  box->putValue("r", item("new"));  // a new instance takes its place
  EXPECT_FALSE(record->isInBox());
  EXPECT_FALSE(record->key());
  auto replaced = box->getValue("r").record<Item>();
  box->deleteKey("r");
  EXPECT_FALSE(replaced->isInBox());
}

TEST_F(BoxTest, RecordsReadFromTheFileBelongToTheirBox) {
  box->putValue("r", item("r"));
  cask.closeAll();
  box = cask.openBox("items");
  auto record = box->getValue("r").record<Item>();
  EXPECT_EQ(record->box(), box);
  EXPECT_EQ(*record->key(), Key("r"));
}

TEST(CompactionTriggerTest, CompactsAboveSixtyDeadFramesAndFifteenPercent) {
  struct Case {
    std::int64_t dead;
    std::size_t live;
    bool compacts;
  };
  for (const Case& c : {Case{61, 400, true}, Case{61, 407, false}, Case{60, 0, false}, Case{60, 1, false},
                        Case{61, 0, true}, Case{1000, 6666, true}, Case{1000, 6667, false}}) {
    EXPECT_EQ(Box::needsCompaction(c.dead, c.live), c.compacts) << c.dead << " / " << c.live;
  }
}

// A cancelled transaction returns every entry to where it was, also for keys written twice.
TEST(KeyIndexTest, CancelRestoresTheIndexAndCommitPlacesTheFrames) {
  KeyIndex index;
  index.insert({"a", Value(0), 10, 0});
  index.insert({"c", Value(0), 10, 10});
  const auto snapshot = [&] {
    std::vector<std::string> entries;
    for (const IndexEntry& entry : index) {
      entries.push_back(toString(entry.key()) + "=" + toString(entry.value) + "@" + std::to_string(entry.offset));
    }
    return entries;
  };
  const std::vector<std::string> before = snapshot();
  const auto frames = [] {
    std::vector<Frame> f;
    f.push_back({"a", Value(1), 5});
    f.push_back({"b", Value(2), 6});
    f.push_back({"a", Value(3), 7});
    f.push_back({"c", std::nullopt, 8});
    f.push_back({"b", std::nullopt, 9});
    return f;
  };
  std::vector<Frame> first = frames();
  ASSERT_TRUE(index.beginTransaction(first));
  EXPECT_EQ(index.find("a")->value, Value(3));  // reads see the write once it has begun
  index.cancelTransaction();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(index.deletedEntries(), 0);

  std::vector<Frame> second = frames();
  ASSERT_TRUE(index.beginTransaction(second));
  index.commitTransaction(100);
  EXPECT_EQ(snapshot(), std::vector<std::string>{"a=3@111"});
  EXPECT_EQ(index.deletedEntries(), 4);  // a twice, c, and the b of this write
  std::vector<Frame> nothing;
  nothing.push_back({"zz", std::nullopt, 8});
  EXPECT_FALSE(index.beginTransaction(nothing));
}

// The skip list against std::map through a long run of random puts and deletions.
TEST(KeyIndexTest, StaysInKeyOrderThroughRandomChanges) {
  KeyIndex index;
  std::map<Key, int> model;
  std::mt19937 random(7);
  for (int step = 0; step < 20'000; ++step) {
    const int n = static_cast<int>(random() % 500);
    const Key key = n % 3 ? Key("k" + std::to_string(n)) : Key(n);
    if (random() % 3) {
      index.insert({key, Value(step), 1, step});
      model[key] = step;
    } else {
      index.insert({key, std::nullopt, 1, step});
      model.erase(key);
    }
  }
  ASSERT_EQ(index.length(), model.size());
  auto expected = model.begin();
  for (const IndexEntry& entry : index) {
    EXPECT_EQ(Key(entry.key()), expected->first);
    EXPECT_EQ(entry.value, Value(expected->second));
    ++expected;
  }
  for (int n = 0; n < 500; ++n) {
    EXPECT_EQ(index.find(Key(n)) != nullptr, model.count(Key(n)) == 1);
  }
}

}  // namespace
}  // namespace velmora::store
