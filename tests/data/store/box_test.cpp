#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/indexed_skip_list.h"
#include "app/data/store/key_hash_table.h"
#include "app/data/store/key_index.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using testing::fileSize;
using testing::item;
using testing::Item;
using testing::errorOf;
using testing::TestCask;

// A batch of two frames lies between an opening mark (length, key 01 08 "\0batch:2", CRC) and
// a closing mark (key 01 0C "\0batch-end:2").
constexpr long long kOpeningMark = 4 + 2 + 8 + 4;
constexpr long long kBatchMarks = kOpeningMark + 4 + 2 + 12 + 4;

class BoxTest : public velmora::testing::TempDataFolderTest {
 protected:
  TestCask cask{dataFolder.file("profile")};
  std::shared_ptr<Box> box = cask.openBox("items");
  long long size() const { return fileSize(box->file().path()); }
};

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
  EXPECT_EQ(size(), before + kBatchMarks + 2 * 11);
  EXPECT_EQ(box->deletedEntries(), 2);
  EXPECT_TRUE(box->isBoxEmpty());
}

TEST_F(BoxTest, OneWriteIsOneAppendOfAllItsFrames) {
  box->putValue("z", 0);
  EXPECT_EQ(size(), 20);  // length, key 01 01 7A, type byte and float64, CRC: no marks
  box->putAllValues({{"a", 1}, {"b", 2}});
  EXPECT_EQ(size(), 20 + kBatchMarks + 2 * 20);
  const IndexEntry* b = box->keyIndex().find("b");
  EXPECT_EQ(box->keyIndex().frameOf(*b).offset, 20 + kOpeningMark + 20);
  EXPECT_EQ(box->keyIndex().frameOf(*b).length, 20u);
  box->putAllValues({{"c", 3}, {"c", 4}});  // the later pair wins, the earlier frame is dead
  EXPECT_EQ(box->getValue("c"), Value(4));
  EXPECT_EQ(box->keyIndex().frameOf(*box->keyIndex().find("c")).offset, 20 + (kBatchMarks + 2 * 20) + kOpeningMark + 20);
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

  EXPECT_EQ(errorOf([&] { other->putValue("r", record); }),
            "The same instance of an CaskObject cannot be stored in two different boxes.");
  EXPECT_EQ(errorOf([&] { box->putValue("s", record); }),
            "The same instance of an CaskObject cannot be stored with two different keys (\"r\" and \"s\").");
  EXPECT_EQ(errorOf([&] { other->putAllValues({{"x", item("n")}, {"y", item("n")}}); }), "");
  auto fresh = item("f");
  EXPECT_EQ(errorOf([&] { other->putAllValues({{"p", fresh}, {"q", fresh}}); }),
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

// A cancelled transaction returns every entry to where it was, also for keys written twice
// and for texts that the index keeps in its own memory.
TEST(KeyIndexTest, CancelRestoresTheIndexAndCommitPlacesTheFrames) {
  KeyIndex index;
  index.insert({"a", Value(std::string(100, 'a')), 10, 0});
  index.insert({"c", Value(0), 10, 10});
  const auto snapshot = [&] {
    std::vector<std::string> entries;
    for (const IndexEntry& entry : index) {
      entries.push_back(toString(entry.key()) + "=" + toString(entry.value()) + "@" + std::to_string(index.frameOf(entry).offset));
    }
    return entries;
  };
  const std::vector<std::string> before = snapshot();
  // a=1, b=2, a=3, delete c, delete b: in one write.
  std::vector<Value> values;
  const auto frames = [&] {
    values = {Value(std::string(40, '1')), Value(std::string(600, '2')), Value(3)};
    return std::vector<FrameToWrite>{{"a", &values[0], 5}, {"b", &values[1], 6}, {"a", &values[2], 7},
                                     {"c", nullptr, 8},     {"b", nullptr, 9}};
  };
  std::vector<FrameToWrite> first = frames();
  ASSERT_TRUE(index.beginTransaction(first));
  EXPECT_EQ(index.find("a")->value(), Value(3));  // reads see the write once it has begun
  index.cancelTransaction();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(index.deletedEntries(), 0);

  std::vector<FrameToWrite> second = frames();
  ASSERT_TRUE(index.beginTransaction(second));
  index.commitTransaction(100);
  EXPECT_EQ(snapshot(), std::vector<std::string>{"a=3@111"});
  EXPECT_EQ(index.deletedEntries(), 4);  // a twice, c, and the b of this write
  std::vector<FrameToWrite> nothing = {{"zz", nullptr, 8}};
  EXPECT_FALSE(index.beginTransaction(nothing));
}

// The skip list, its pending keys, the hash table beside it and the frame table against
// std::map, through a long run of random puts and deletions with walks in between. The key
// space widens as it goes, so the hash table grows many times with deletions and lookups
// while it moves its entries. The values are numbers and texts of every size class: inline,
// kept in the index's arena, and too long for it.
TEST(KeyIndexTest, StaysInKeyOrderThroughRandomChanges) {
  KeyIndex index;
  std::map<Key, int> model;
  const auto valueOf = [](int step) {
    if (step % 4 == 0) return Value(step);
    const std::size_t size = static_cast<std::size_t>(step) * 37 % 1100;
    return Value(std::to_string(step) + std::string(size, static_cast<char>('a' + step % 26)));
  };
  const auto expectSameAsModel = [&](int step) {
    ASSERT_EQ(index.length(), model.size()) << step;
    auto expected = model.begin();
    for (const IndexEntry& entry : index) {  // merges the keys added since the last walk
      ASSERT_EQ(Key(entry.key()), expected->first) << step;
      ASSERT_EQ(entry.value(), valueOf(expected->second)) << step;
      ASSERT_EQ(index.frameOf(entry).offset, expected->second) << step;  // where its last put lies
      ++expected;
    }
    for (const auto& [key, at] : model) ASSERT_NE(index.find(key), nullptr) << step;
  };
  std::mt19937 random(7);
  const auto keyAt = [](int n) { return n % 3 ? Key("k" + std::to_string(n)) : Key(n); };
  for (int step = 0; step < 20'000; ++step) {
    const int keys = 50 + step / 8;
    const Key key = keyAt(static_cast<int>(random() % keys));
    if (random() % 3) {
      index.insert({key, valueOf(step), 1, step});
      model[key] = step;
    } else {
      index.insert({key, std::nullopt, 1, step});
      model.erase(key);
    }
    ASSERT_EQ(index.find(key) != nullptr, model.count(key) == 1) << step;
    if (step % 997 == 0) expectSameAsModel(step);
  }
  expectSameAsModel(20'000);
  for (int n = 0; n < 2'550; ++n) {
    const Key key = keyAt(n);
    const IndexEntry* entry = index.find(key);
    ASSERT_EQ(entry != nullptr, model.count(key) == 1) << n;
    if (entry) {
      EXPECT_EQ(entry->value(), valueOf(model[key]));
    }
  }
}

// While a grown hash table takes over the old one's entries a few probe runs at a time, every
// key stays findable after every single insert and erase, and an erased one is gone. Past
// 8,192 keys the cells are huge blocks (zeroed by the system, or made ahead): checked at
// every 500th step there.
TEST(KeyHashTableTest, FindsEveryKeyAtEveryStepWhileItGrows) {
  IndexedSkipList list;  // makes and owns the entries
  std::vector<IndexEntryPtr> entries;
  KeyHashTable table;
  std::set<int> live;
  const auto expectLive = [&](int step) {
    for (int key = 0; key < static_cast<int>(entries.size()); ++key) {
      ASSERT_EQ(table.find(key) != nullptr, live.count(key) == 1) << "key " << key << " after step " << step;
    }
  };
  for (int key = 0; key < 20'000; ++key) {
    const bool checked = key < 3'000 || key % 500 == 0;
    entries.push_back(list.makeEntry(key, Value(key)));
    table.insert(entries.back().get());
    live.insert(key);
    ASSERT_NE(table.find(key), nullptr) << key;
    if (checked) expectLive(key);
    if (key % 3 == 0 && key >= 10) {  // erases land in both tables while the entries move
      table.erase(entries[static_cast<std::size_t>(key - 10)].get());
      live.erase(key - 10);
      ASSERT_EQ(table.find(key - 10), nullptr) << key - 10;
      if (checked) expectLive(key);
    }
  }
  expectLive(20'000);
}

}  // namespace
}  // namespace velmora::store
