#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/crc32.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::fileMode;
using testing::fileSize;
using testing::item;
using testing::Item;
using testing::TestCask;
using velmora::testing::readFile;
using velmora::testing::writeFile;

class BoxFileTest : public velmora::testing::TempDataFolderTest {
 protected:
  std::string folder() const { return dataFolder.file("profile"); }
  std::string boxPath() const { return folder() + "/notes.cask"; }

  // Three frames of known sizes: "a", "b", "c" with texts; returns each frame's start.
  std::vector<long long> writeThreeFrames() {
    TestCask cask(folder());
    auto box = cask.openBox("notes");
    std::vector<long long> starts;
    for (const char* key : {"a", "b", "c"}) {
      starts.push_back(fileSize(boxPath()));
      box->putValue(key, std::string("value of ") + key);
    }
    return starts;
  }

  // Opens the box afresh and returns what it prints on standard output.
  std::string reopenCapturing(std::shared_ptr<Box>& box, TestCask& cask) {
    ::testing::internal::CaptureStdout();
    box = cask.openBox("notes");
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(BoxFileTest, ABoxReopensWithTheSameEntriesAndOwnerOnlyFiles) {
  {
    TestCask cask(folder());
    auto box = cask.openBox("notes");
    EXPECT_TRUE(box->isBoxEmpty());
    box->putAllValues({{"text", "grüße"}, {7, 1.5}, {"list", IntegerList{1, 2}}, {"record", item("r")}});
    box->putValue("text", "replaced");
    box->deleteKey(7);
    EXPECT_EQ(fileMode(boxPath()), 0600);
    EXPECT_EQ(fileMode(folder() + "/notes.lock"), 0600);
  }
  EXPECT_FALSE(std::filesystem::exists(folder() + "/notes.lock"));  // closing removes it

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(box->getValue("text"), Value("replaced"));
  EXPECT_EQ(box->getValue(7, "none"), Value("none"));
  EXPECT_EQ(box->getValue("list"), Value(IntegerList{1, 2}));
  EXPECT_EQ(box->getValue("record").record<Item>()->name, "r");
  EXPECT_EQ(box->length(), 3u);
  EXPECT_EQ(box->deletedEntries(), 2);  // the first "text" and the 7
}

TEST_F(BoxFileTest, ASecondProcessIsRefusedAtTheLockAndLeavesItIntact) {
  TestCask cask(folder());
  auto box = cask.openBox("notes");
  box->putValue("k", 1);
  const std::string lockPath = folder() + "/notes.lock";
  struct stat before;
  ASSERT_EQ(::stat(lockPath.c_str(), &before), 0);

  const int refused = velmora::testing::runInChildProcess([&] {
    TestCask other(folder());
    try {
      other.openBox("notes");
    } catch (const std::system_error&) {
      return other.isBoxOpen("notes") ? 2 : 0;
    }
    return 1;
  });
  EXPECT_EQ(refused, 0);
  struct stat after;
  ASSERT_EQ(::stat(lockPath.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  box->putValue("k", 2);  // the holder goes on working
  EXPECT_EQ(box->getValue("k"), Value(2));
}

TEST_F(BoxFileTest, ATornLastFrameIsCutOffAndTheNextPutFollowsTheLastWholeFrame) {
  const std::vector<long long> starts = writeThreeFrames();
  const long long whole = fileSize(boxPath());
  std::filesystem::resize_file(boxPath(), whole - 1);

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
  EXPECT_EQ(fileSize(boxPath()), starts[2]);
  EXPECT_EQ(box->getValue("b"), Value("value of b"));
  EXPECT_EQ(box->getValue("c", "gone"), Value("gone"));
  box->putValue("d", 4);
  cask.closeAll();
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(box->getValue("d"), Value(4));
  EXPECT_EQ(box->length(), 3u);
}

TEST_F(BoxFileTest, AFlippedByteInTheMiddleFrameKeepsOnlyTheFirst) {
  const std::vector<long long> starts = writeThreeFrames();
  std::string bytes = readFile(boxPath());
  bytes[starts[1] + 8] ^= 0x01;
  writeFile(boxPath(), bytes);

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
  EXPECT_EQ(fileSize(boxPath()), starts[1]);
  EXPECT_EQ(box->length(), 1u);
  EXPECT_EQ(box->getValue("a"), Value("value of a"));
}

TEST_F(BoxFileTest, AnUndecodableFrameWithARightCrcFailsTheOpenAndLeavesTheFile) {
  writeThreeFrames();
  // A frame of key "x" with the unregistered type byte 99 and a correct CRC.
  std::string frame = std::string("\x0C\x00\x00\x00\x01\x01x\x63", 8);
  const std::uint32_t crc = crc32({reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()});
  frame.append(reinterpret_cast<const char*>(&crc), 4);
  writeFile(boxPath(), readFile(boxPath()) + frame);
  const long long size = fileSize(boxPath());

  TestCask cask(folder());
  try {
    cask.openBox("notes");
    FAIL() << "opened";
  } catch (const CaskError& error) {
    EXPECT_EQ(error.message(), "Cannot read, unknown typeId: 99. Did you forget to register an adapter?");
  }
  EXPECT_FALSE(cask.isBoxOpen("notes"));
  EXPECT_EQ(fileSize(boxPath()), size);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/notes.lock"));
}

TEST_F(BoxFileTest, ALeftOverCompactionFileIsDeletedOrRestored) {
  writeThreeFrames();
  const std::string original = readFile(boxPath());
  const std::string compactionPath = folder() + "/notes.caskc";

  writeFile(compactionPath, "half a compaction");  // cut off before its rename
  {
    TestCask cask(folder());
    std::shared_ptr<Box> box;
    EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
    EXPECT_EQ(box->length(), 3u);
  }
  EXPECT_FALSE(std::filesystem::exists(compactionPath));
  EXPECT_EQ(readFile(boxPath()), original);

  std::filesystem::rename(boxPath(), compactionPath);  // only the compaction file is there
  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Restoring compacted file.\n");
  EXPECT_EQ(box->getValue("c"), Value("value of c"));
  EXPECT_FALSE(std::filesystem::exists(compactionPath));
}

TEST_F(BoxFileTest, AFolderWithATrailingSeparatorNamesTheSameFiles) {
  writeThreeFrames();
  TestCask cask(folder() + "/");
  EXPECT_EQ(cask.openBox("notes")->file().path(), boxPath());
}

TEST_F(BoxFileTest, AFailedAppendLeavesTheIndexAndTheFileAsTheyWere) {
  writeThreeFrames();
  const std::string before = readFile(boxPath());
  // In a child whose file size limit stops the next write half-way.
  const int result = velmora::testing::runInChildProcess([&] {
    TestCask cask(folder());
    auto box = cask.openBox("notes");
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = static_cast<rlim_t>(fileSize(boxPath()) + 100);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    try {
      box->putAllValues({{"a", "changed"}, {"n", std::string(1000, 'x')}, {"a", "twice"}});
      return 1;
    } catch (const std::system_error&) {
    }
    if (box->getValue("a") != Value("value of a") || box->getValue("n", 0) != Value(0)) return 2;
    if (box->length() != 3 || fileSize(boxPath()) != static_cast<long long>(limit) - 100) return 3;
    box->putValue("small", 1);  // fits, and lands where the failed write began
    return box->getValue("small") == Value(1) ? 0 : 4;
  });
  EXPECT_EQ(result, 0);
  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(readFile(boxPath()).substr(0, before.size()), before);
  EXPECT_EQ(box->getValue("small"), Value(1));
  EXPECT_EQ(box->getValue("a"), Value("value of a"));
}

TEST_F(BoxFileTest, AClosedBoxRefusesEveryOperation) {
  TestCask cask(folder());
  auto box = cask.openBox("notes");
  box->putValue("k", 1);
  box->close();
  box->close();  // twice does nothing
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"getValue", [&] { box->getValue("k"); }},
      {"putValue", [&] { box->putValue("k", 2); }},
      {"putAllValues", [&] { box->putAllValues({{"k", 2}}); }},
      {"deleteKey", [&] { box->deleteKey("k"); }},
      {"deleteKeys", [&] { box->deleteKeys({"k"}); }},
      {"boxValues", [&] { box->boxValues(); }},
      {"isBoxEmpty", [&] { box->isBoxEmpty(); }},
      {"checkBoxOpen", [&] { box->checkBoxOpen(); }},
  };
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      ADD_FAILURE() << name << " worked on a closed box";
    } catch (const CaskError& error) {
      EXPECT_EQ(error.message(), "Box has already been closed.") << name;
    }
  }
}

}  // namespace
}  // namespace velmora::store
