#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "app/data/store/box_file.h"
#include "tests/data/store/box_test_support.h"
#include "tests/data/store/file_write_recorder.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using namespace std::chrono_literals;
using testing::FileWriteRecorder;
using testing::TestCask;
using Operation = FileWriteRecorder::Operation;

// The threads of this process now.
std::ptrdiff_t threadCount() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

class DurabilityTest : public velmora::testing::TempDataFolderTest {
 protected:
  std::string folder() const { return dataFolder.file("profile"); }

  // Whether the file was flushed after its last write, and how often since operation `from`.
  static bool flushedAfterLastWrite(const FileWriteRecorder& recorder, int file, std::size_t from = 0,
                                    int* flushes = nullptr) {
    bool flushed = false;
    const std::vector<Operation> operations = recorder.operations();
    for (std::size_t i = from; i < operations.size(); ++i) {
      if (operations[i].file != file) continue;
      if (operations[i].kind == Operation::write) flushed = false;
      if (operations[i].kind == Operation::flush) {
        flushed = true;
        if (flushes) ++*flushes;
      }
    }
    return flushed;
  }
};

// The writing thread never waits for the disk: a burst of puts is flushed by the store's own
// thread a moment after it began, with one flush for many puts. That thread is there once the
// box is open; starting it in the first put held that put for a millisecond.
TEST_F(DurabilityTest, ABurstOfPutsIsFlushedSoonAfterOffTheWritingThread) {
  FileWriteRecorder recorder;
  TestCask cask(folder(), 1s);
  auto box = cask.openBox("notes");
  const int file = recorder.fileAt(box->file().path());
  const std::size_t start = recorder.size();
  const std::ptrdiff_t threadsOpen = threadCount();
  for (int k = 0; k < 200; ++k) box->putValue(k, "value " + std::to_string(k));
  box->putAllValues({{"a", 1}, {"b", 2}});
  EXPECT_EQ(threadCount(), threadsOpen) << "a put started a thread";
  EXPECT_FALSE(flushedAfterLastWrite(recorder, file, start)) << "a put waited for the disk";
  cask.waitForFlushes();
  int flushes = 0;
  EXPECT_TRUE(flushedAfterLastWrite(recorder, file, start, &flushes));
  EXPECT_LT(flushes, 201) << "one flush per put";
}

// Closing (sign-out, a profile switch) and flushAll (the program quits) bring the last writes to
// the disk at once, however long the delay.
TEST_F(DurabilityTest, ClosingAndFlushingBringTheLastWritesToTheDisk) {
  FileWriteRecorder recorder;
  TestCask cask(folder(), 1h);
  auto notes = cask.openBox("notes");
  auto other = cask.openBox("other");
  const int notesFile = recorder.fileAt(notes->file().path());
  const int otherFile = recorder.fileAt(other->file().path());
  notes->putValue("k", 1);
  other->putValue("k", 1);
  cask.flushAll();
  EXPECT_TRUE(flushedAfterLastWrite(recorder, notesFile));
  EXPECT_TRUE(flushedAfterLastWrite(recorder, otherFile));

  notes->putValue("k", 2);
  notes->close();
  EXPECT_TRUE(flushedAfterLastWrite(recorder, notesFile));
}

// A compaction switches over at the box's next write or its close: a box left alone after the
// write that started one still has its last writes flushed, and the switch later keeps them.
TEST_F(DurabilityTest, TheLastWritesOfABoxLeftAloneDuringACompactionReachTheDisk) {
  FileWriteRecorder recorder;
  TestCask cask(folder(), 100ms);
  auto box = cask.openBox("notes");
  const int file = recorder.fileAt(box->file().path());
  for (int k = 0; k < 100; ++k) box->putValue(k, "first " + std::to_string(k));
  cask.waitForFlushes();
  const std::size_t start = recorder.size();
  for (int k = 0; !box->file().isCompacting(); ++k) {
    ASSERT_LT(k, 100) << "no compaction started";
    box->putValue(k, "second " + std::to_string(k));
  }
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!flushedAfterLastWrite(recorder, file, start) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(flushedAfterLastWrite(recorder, file, start)) << "the writes waited for the switch";
  EXPECT_TRUE(box->file().isCompacting());

  box->putValue("after", 1);
  EXPECT_FALSE(box->file().isCompacting());
  EXPECT_EQ(box->getValue(3), Value("second 3"));
}

}  // namespace
}  // namespace velmora::store
