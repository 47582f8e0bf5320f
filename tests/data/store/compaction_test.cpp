#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/data/store/batch_marks.h"
#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using ::testing::IsEmpty;
using testing::fileMode;
using testing::fileSize;
using testing::TestCask;
using velmora::testing::readFile;

class CompactionTest : public velmora::testing::TempDataFolderTest {
 protected:
  TestCask cask{dataFolder.file("profile")};
  std::shared_ptr<Box> box = cask.openBox("numbers");

  // The keys of the frames in the box file, in file order.
  std::vector<Key> keysInFile() {
    const std::string bytes = readFile(box->file().path());
    ByteReader reader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, cask);
    std::vector<Key> keys;
    while (std::optional<Frame> frame = reader.readFrame(reader.position())) keys.push_back(frame->key);
    EXPECT_EQ(reader.position(), bytes.size());
    return keys;
  }

  void putHundredThenOverwrite(int overwrites) {
    for (int k = 0; k < 100; ++k) box->putValue(k, "first " + std::to_string(k));
    for (int k = 0; k < overwrites; ++k) box->putValue(k, "second " + std::to_string(k));
  }
};

TEST_F(CompactionTest, TheSixtyFirstOverwriteOfAHundredKeysKeepsTheLiveFramesInFileOrder) {
  putHundredThenOverwrite(60);
  EXPECT_EQ(keysInFile().size(), 160u);
  EXPECT_EQ(box->deletedEntries(), 60);

  box->putValue(60, "second 60");
  EXPECT_EQ(box->deletedEntries(), 0);
  box->settleCompaction();
  EXPECT_EQ(box->deletedEntries(), 0);
  std::vector<Key> expected;
  for (int k = 61; k < 100; ++k) expected.emplace_back(k);  // never moved, still first
  for (int k = 0; k <= 60; ++k) expected.emplace_back(k);   // appended in this order
  EXPECT_EQ(keysInFile(), expected);

  // Offsets run from 0 in file order and add up to the file's length.
  std::vector<LiveFrame> frames;
  for (const IndexEntry& entry : box->keyIndex()) frames.push_back(box->keyIndex().frameOf(entry));
  std::sort(frames.begin(), frames.end(), [](auto a, auto b) { return a.offset < b.offset; });
  std::int64_t offset = 0;
  for (const LiveFrame& frame : frames) {
    EXPECT_EQ(frame.offset, offset);
    offset += frame.length;
  }
  EXPECT_EQ(fileSize(box->file().path()), offset);
  EXPECT_EQ(fileMode(box->file().path()), 0600);
  EXPECT_FALSE(std::filesystem::exists(box->file().compactionPath()));

  box->putValue(200, "after");  // appends go on at the new end
  cask.closeAll();
  ::testing::internal::CaptureStdout();
  box = cask.openBox("numbers");
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), IsEmpty());
  EXPECT_EQ(box->length(), 101u);
  EXPECT_EQ(box->getValue(0), Value("second 0"));
  EXPECT_EQ(box->getValue(99), Value("first 99"));
  EXPECT_EQ(box->getValue(200), Value("after"));
  EXPECT_EQ(box->deletedEntries(), 0);
}

// Writes go on while the live frames are copied: puts, overwrites and deletes made meanwhile
// follow the copied frames in the compacted file, and a reopen finds what the box held.
TEST_F(CompactionTest, WritesMadeWhileTheCopyRunsFollowTheCopiedFrames) {
  putHundredThenOverwrite(61);
  ASSERT_TRUE(box->file().isCompacting());
  box->putValue(5, "third 5");
  box->deleteKey(7);
  box->putValue(300, "new 300");
  box->deleteKeys({Key(300), Key(8)});
  box->putValue(5, "fourth 5");
  box->settleCompaction();
  EXPECT_FALSE(box->file().isCompacting());
  EXPECT_FALSE(std::filesystem::exists(box->file().compactionPath()));

  std::vector<Key> expected;
  for (int k = 61; k < 100; ++k) expected.emplace_back(k);
  for (int k = 0; k <= 60; ++k) expected.emplace_back(k);
  // The frames written meanwhile, deletions and a batch's marks too, as they were appended.
  for (const Key& key : {Key(5), Key(7), Key(300), Key(batchOpeningKey(2)), Key(300), Key(8), Key(batchClosingKey(2)), Key(5)}) {
    expected.push_back(key);
  }
  EXPECT_EQ(keysInFile(), expected);
  // Dead now: the copied frames of 5, 7 and 8, and the frames of 300 and the first "third 5".
  EXPECT_EQ(box->deletedEntries(), 5);
  for (const IndexEntry& entry : box->keyIndex()) {
    const LiveFrame frame = box->keyIndex().frameOf(entry);
    const std::string bytes = readFile(box->file().path()).substr(static_cast<std::size_t>(frame.offset), frame.length);
    ByteReader reader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, cask);
    EXPECT_EQ(reader.readFrame(0)->key, entry.key()) << "an entry's offset points at its own frame";
  }

  box->putValue(9, "after");
  cask.closeAll();
  ::testing::internal::CaptureStdout();
  box = cask.openBox("numbers");
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), IsEmpty());
  EXPECT_EQ(box->length(), 98u);
  EXPECT_EQ(box->getValue(5), Value("fourth 5"));
  EXPECT_EQ(box->getValue(7), Value());
  EXPECT_EQ(box->getValue(8), Value());
  EXPECT_EQ(box->getValue(300), Value());
  EXPECT_EQ(box->getValue(9), Value("after"));
  EXPECT_EQ(box->getValue(60), Value("second 60"));
  EXPECT_EQ(box->getValue(99), Value("first 99"));
}

// Closing waits for a compaction under way and leaves the compacted file, never a half one.
TEST_F(CompactionTest, ClosingDuringACompactionLeavesTheCompactedFile) {
  putHundredThenOverwrite(61);
  const std::string path = box->file().path();
  const std::string compaction = box->file().compactionPath();
  cask.closeAll();
  EXPECT_FALSE(std::filesystem::exists(compaction));
  box = cask.openBox("numbers");
  EXPECT_EQ(box->deletedEntries(), 0);
  EXPECT_EQ(keysInFile().size(), 100u);
}

TEST_F(CompactionTest, AFileCutBehindTheStoresBackFailsCompactionAndTheBoxGoesOn) {
  putHundredThenOverwrite(60);
  const std::string path = box->file().path();
  std::filesystem::resize_file(path, fileSize(path) / 2);
  const long long cut = fileSize(path);

  box->putValue(60, "second 60");  // sets the compaction off; the write itself goes through
  try {
    box->settleCompaction();
    FAIL() << "compaction did not fail";
  } catch (const CaskError& error) {
    EXPECT_EQ(error.message(), "Could not compact box: Unexpected EOF.");
  }
  EXPECT_EQ(box->getValue(60), Value("second 60"));  // the write itself went through
  EXPECT_FALSE(std::filesystem::exists(box->file().compactionPath()));
  EXPECT_GT(fileSize(path), cut);  // still the old file, with the new frame at its end

  // The box is not compacted again until it is opened anew; later writes only reset the count.
  const long long before = fileSize(path);
  long long appended = 0;
  for (int k = 0; k < 61; ++k) {
    box->putValue(k, "third");
    appended += box->keyIndex().frameOf(*box->keyIndex().find(k)).length;
  }
  EXPECT_EQ(box->getValue(5), Value("third"));
  EXPECT_EQ(box->deletedEntries(), 60);  // the first of these writes reset the count
  EXPECT_EQ(fileSize(path), before + appended);  // appended, never rewritten
}

}  // namespace
}  // namespace velmora::store
