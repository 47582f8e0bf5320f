/*
 * Checks what a box keeps on disk and how it comes back from a cleanly closed, damaged or
 * half-compacted file or a failed write. The recovery tests share one path: a first cask writes
 * and goes away, the test changes bytes of the closed file, and a second cask opens it, so that
 * what is compared can only come from the file. Frame positions are measured or read from length
 * fields, which lets a test aim at one frame. Where a second process or a process-wide limit is
 * needed, that part runs in a child, whose result number names the check that failed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/crc32.h"
#include "app/platform/log_file.h"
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
using testing::errorOf;
using testing::TestCask;
using velmora::testing::readFile;
using velmora::testing::writeFile;

class BoxFileTest : public velmora::testing::TempDataFolderTest {
 protected:
  // The log is opened one level above, in the data folder itself, so removing this folder between
  // cases touches only the box's files.
  std::string folder() const { return dataFolder.file("profile"); }
  std::string boxPath() const { return folder() + "/notes.cask"; }

  // Three frames of known sizes: "a", "b", "c" with texts; returns each frame's start.
  std::vector<long long> writeThreeFrames() {
    // The cask ends with this method, so the file is closed before a test changes it. Single puts
    // append one frame each without batch marks, so the size before a put is that frame's start,
    // and starts[1] - starts[0] is the length of the frame of "a".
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
    // An open that throws would leave the capture running, so the test of a failing open calls
    // openBox itself instead of this helper.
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
  // Recovery prints a line, so an empty capture shows that a cleanly closed file went through
  // none.
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(box->getValue("text"), Value("replaced"));
  // The default tells a missing key from one stored with an empty Value; without it both would
  // answer the same.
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
  // The inode number is compared later: a refused open that deleted the lock file and made it anew
  // would leave the path in place but break the holder's claim to it.
  ASSERT_EQ(::stat(lockPath.c_str(), &before), 0);

  const int refused = velmora::testing::runInChildProcess([&] {
    TestCask other(folder());
    try {
      other.openBox("notes");
    } catch (const std::system_error&) {
      // 0 means refused with nothing left open, 2 refused but still listed as open, and 1 that the
      // second process got the box.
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
  // One byte less takes the end of the CRC of "c", so its length field now points past the end of
  // the file.
  std::filesystem::resize_file(boxPath(), whole - 1);

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
  // The file has to shrink to the start of "c": the put below appends, and its frame would
  // otherwise lie behind the rest of a torn one.
  EXPECT_EQ(fileSize(boxPath()), starts[2]);
  EXPECT_EQ(box->getValue("b"), Value("value of b"));
  EXPECT_EQ(box->getValue("c", "gone"), Value("gone"));
  box->putValue("d", 4);
  cask.closeAll();
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(box->getValue("d"), Value(4));
  EXPECT_EQ(box->length(), 3u);
}

// Where each frame of a box file begins, read from the length fields.
std::vector<long long> frameStarts(const std::string& bytes) {
  std::vector<long long> starts;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    starts.push_back(static_cast<long long>(at));
    std::uint32_t length;
    // Copied rather than cast, since a frame can begin at any offset. The length counts its own
    // four bytes and the CRC, so adding it lands on the next frame. It must not be zero, or the
    // loop would stand still; callers pass bytes they have not damaged yet.
    std::memcpy(&length, bytes.data() + at, 4);
    at += length;
  }
  return starts;
}

TEST_F(BoxFileTest, OneBadFrameBetweenGoodOnesIsCutOutKeptAsideAndLogged) {
  openLogFile(dataFolder.path());
  const std::vector<long long> starts = writeThreeFrames();
  const std::string original = readFile(boxPath());
  std::string bytes = original;
  // Offset 8 lies behind the length (4 bytes), the key (type, size and one letter) and the value's
  // type byte. The length still leads to "c", and only the CRC can tell that the frame is bad.
  bytes[starts[1] + 8] ^= 0x01;
  writeFile(boxPath(), bytes);

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
  EXPECT_EQ(box->getValue("a"), Value("value of a"));
  EXPECT_EQ(box->getValue("b", "gone"), Value("gone"));
  EXPECT_EQ(box->getValue("c"), Value("value of c"));  // the frame after the damage comes back
  const std::string damagedCopy = boxPath() + ".damaged";
  // The copy holds the bytes as they were found, with the flipped bit, and nothing of the good
  // frames on either side.
  EXPECT_EQ(readFile(damagedCopy), bytes.substr(starts[1], starts[2] - starts[1]));
  ASSERT_TRUE(box->damageAtOpen());
  EXPECT_EQ(box->damageAtOpen()->damagedCopy, damagedCopy);
  EXPECT_EQ(box->damageAtOpen()->offset, starts[1]);
  EXPECT_THAT(readFile(dataFolder.file("velmora.log")),
              HasSubstr("WARN  Box notes beschädigt ab Byte " + std::to_string(starts[1]) + ": 2 Einträge gelesen, 1 verloren"));
  // The file is whole again: the next put follows c, and a reopen finds nothing to recover.
  EXPECT_EQ(readFile(boxPath()), original.substr(0, starts[1]) + original.substr(starts[2]));
  box->putValue("d", 4);
  cask.closeAll();
  EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
  EXPECT_EQ(box->length(), 3u);
  EXPECT_FALSE(box->damageAtOpen());
  cask.closeAll();

  // A later cut never overwrites an earlier copy.
  writeFile(boxPath(), readFile(boxPath()) + "torn");
  // The four letters fill a length field with a number far beyond the end of the file, so they can
  // be no frame and are cut off as a second damage.
  reopenCapturing(box, cask);
  EXPECT_EQ(readFile(damagedCopy), bytes.substr(starts[1], starts[2] - starts[1]));
  EXPECT_EQ(readFile(damagedCopy + ".2"), "torn");
}

// The first frame damaged: recovery finds its way to the next frame that proves itself, so only
// that frame's record is lost, not every record behind it.
TEST_F(BoxFileTest, AFlippedBitInTheFirstFrameLosesOnlyItsRecord) {
  openLogFile(dataFolder.path());
  const std::vector<long long> starts = writeThreeFrames();
  std::string bytes = readFile(boxPath());
  bytes[starts[0] + 8] ^= 0x01;
  writeFile(boxPath(), bytes);

  TestCask cask(folder());
  std::shared_ptr<Box> box;
  EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
  EXPECT_EQ(box->getValue("a", "gone"), Value("gone"));
  EXPECT_EQ(box->getValue("b"), Value("value of b"));
  EXPECT_EQ(box->getValue("c"), Value("value of c"));
  // The copy ends where "b" begins, so the search for the next good frame skipped nothing it could
  // have kept.
  EXPECT_EQ(readFile(boxPath() + ".damaged"), bytes.substr(starts[0], starts[1] - starts[0]));
  EXPECT_THAT(readFile(dataFolder.file("velmora.log")),
              HasSubstr("WARN  Box notes beschädigt ab Byte " + std::to_string(starts[0]) + ": 2 Einträge gelesen, 1 verloren"));
}

// A box of a, b, then the batch {a, b, c} with new values, then d: each row damages one frame
// of the batch (its opening mark, a frame, its closing mark) or cuts the file inside it.
TEST_F(BoxFileTest, ABatchComesBackWholeOrNotAtAll) {
  struct Case {
    const char* damage;
    int frame;  // 0 a, 1 b, 2 opening mark, 3..5 the batch's frames, 6 closing mark, 7 d
    bool cut;   // cut the file in the middle of that frame, instead of flipping a byte of it
    bool batchThere;
    bool dThere;
  };
  // A batch counts as whole when its three frames are, and one readable mark is enough to know
  // where it belongs. So a bad mark loses nothing, while one bad or missing frame takes the new
  // values of the other two with it and the old "a" and "b" show again.
  const Case cases[] = {
      {"a bad first frame", 3, false, false, true},
      {"a bad middle frame", 4, false, false, true},
      {"a bad last frame", 5, false, false, true},
      {"a bad opening mark", 2, false, true, true},
      {"a bad closing mark", 6, false, true, true},
      {"a cut inside the batch", 4, true, false, false},
      {"a cut inside its closing mark", 6, true, true, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.damage);
    // Each case needs a new box, as entries and damaged copies of the case before would otherwise
    // mix with its own.
    std::filesystem::remove_all(folder());
    {
      TestCask cask(folder());
      auto box = cask.openBox("notes");
      box->putValue("a", "old a");
      box->putValue("b", "old b");
      box->putAllValues({{"a", "new a"}, {"b", "new b"}, {"c", "new c"}});
      box->putValue("d", "d");
    }
    std::string bytes = readFile(boxPath());
    const std::vector<long long> starts = frameStarts(bytes);
    // Two puts, a mark, three frames, a mark and a last put make eight; the frame column of the
    // table relies on this count.
    ASSERT_EQ(starts.size(), 8u);
    if (row.cut) {
      // Leaves six bytes of the frame: its length and the first two of its key. Everything behind
      // is gone, so "d" is missing in both cut cases.
      bytes.resize(static_cast<std::size_t>(starts[row.frame] + 6));
    } else {
      // Offset 5 is the size byte of the key, 0x01 becoming 0x11 for a one-letter key. The length
      // field before it stays right.
      bytes[static_cast<std::size_t>(starts[row.frame] + 5)] ^= 0x10;
    }
    writeFile(boxPath(), bytes);

    TestCask cask(folder());
    std::shared_ptr<Box> box;
    EXPECT_EQ(reopenCapturing(box, cask), "Recovering corrupted box.\n");
    EXPECT_EQ(box->getValue("a"), Value(row.batchThere ? "new a" : "old a"));
    EXPECT_EQ(box->getValue("b"), Value(row.batchThere ? "new b" : "old b"));
    EXPECT_EQ(box->getValue("c", "none"), Value(row.batchThere ? "new c" : "none"));
    EXPECT_EQ(box->getValue("d", "none"), Value(row.dThere ? "d" : "none"));
  }
}

// Files written before batches had marks read as they always did, and the marks read in a
// reader that knows nothing of them as deletions of keys that never had an entry.
TEST_F(BoxFileTest, BatchMarksAreDeletionsOfKeysNoBoxHolds) {
  {
    TestCask cask(folder());
    cask.openBox("notes")->putAllValues({{"a", 1}, {"b", 2}});
  }
  const std::string bytes = readFile(boxPath());
  const std::vector<long long> starts = frameStarts(bytes);
  // The marks take 18 and 22 bytes and each number under a one-letter key 20, so the frames begin
  // at 0, 18, 38 and 58 of 80 bytes.
  ASSERT_EQ(starts.size(), 4u);
  TestCask cask(folder());
  for (const std::size_t mark : {0u, 3u}) {
    ByteReader reader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, cask);
    const std::optional<Frame> frame = reader.readFrame(static_cast<std::size_t>(starts[mark]));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->deleted());
    EXPECT_EQ(frame->key.text().front(), '\0');
  }
  auto box = cask.openBox("notes");
  EXPECT_EQ(box->length(), 2u);
  // Deleting a key that has no entry retires nothing, so the marks don't push the box towards a
  // compaction.
  EXPECT_EQ(box->deletedEntries(), 0);
  // The size is passed along because the text begins with a zero byte, where a plain C string
  // would end.
  EXPECT_THAT(errorOf([&] { box->putValue(std::string("\0batch:2", 8), 1); }),
              HasSubstr("kept for the store's own marks"));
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
  // The CRC proves the frame was written this way, so it is not damage to cut out: the open fails,
  // the file keeps its size, and the lock is given back for a later try.
  EXPECT_FALSE(cask.isBoxOpen("notes"));
  EXPECT_EQ(fileSize(boxPath()), size);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/notes.lock"));
}

TEST_F(BoxFileTest, ALeftOverCompactionFileIsDeletedOrRestored) {
  writeThreeFrames();
  const std::string original = readFile(boxPath());
  const std::string compactionPath = folder() + "/notes.caskc";

  // With the box file present, the compaction file may be incomplete, so the box file wins and
  // stays byte for byte the same.
  writeFile(compactionPath, "half a compaction");  // cut off before its rename
  {
    TestCask cask(folder());
    std::shared_ptr<Box> box;
    EXPECT_THAT(reopenCapturing(box, cask), IsEmpty());
    EXPECT_EQ(box->length(), 3u);
  }
  EXPECT_FALSE(std::filesystem::exists(compactionPath));
  EXPECT_EQ(readFile(boxPath()), original);

  // With the box file gone, the compaction file is the only copy of the entries and has to become
  // the box file.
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
  // Paths are compared as text, so a doubled separator would fail here even though the system
  // would find the same file.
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
    // Leaves room for 100 bytes more. With the signal ignored, a write past the limit fails with
    // an error instead of ending the process, and the limit goes away with the child.
    const rlim_t limit = static_cast<rlim_t>(fileSize(boxPath()) + 100);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    try {
      // The 1000 letters of "n" cannot fit, so the write stops inside the batch. "a" comes twice,
      // so undoing it must get back to the value before the first change.
      box->putAllValues({{"a", "changed"}, {"n", std::string(1000, 'x')}, {"a", "twice"}});
      return 1;
    } catch (const std::system_error&) {
    }
    if (box->getValue("a") != Value("value of a") || box->getValue("n", 0) != Value(0)) return 2;
    // The limit less 100 is the size before the write, so the part that did reach the file must
    // have been cut off again.
    if (box->length() != 3 || fileSize(boxPath()) != static_cast<long long>(limit) - 100) return 3;
    // Takes 24 bytes: length 4, key 7, value 9 and CRC 4. Had half a frame been left before it,
    // the parent's reopen below would find damage.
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
  // Operations that only read are in the list too, as the index in memory could still answer them
  // after the file is closed.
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
