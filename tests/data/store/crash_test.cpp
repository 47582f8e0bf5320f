#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string_view>

#include "app/data/store/box_file.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using testing::TestCask;

// The value written under key k in round r: sizes vary from a few bytes to 64 KiB, so kills
// land inside large writes too.
std::string valueFor(int round, int key) {
  const std::size_t size = static_cast<std::size_t>((key * 7919) % 65'536);
  return std::to_string(round) + ":" + std::to_string(key) + ":" + std::string(size, 'v');
}

// Runs puts, and every 61 overwrites a compaction, in a child and reports each put that
// returned through a pipe. The parent kills the child after a random number of reports.
class CrashTest : public velmora::testing::TempDataFolderTest {
 protected:
  std::string folder() const { return dataFolder.file("profile"); }

  // Puts keys 0..keys-1 over and over in round `round` until killed; returns the child pid.
  // With a probe, the child's compactions call it at each step of their switch-over.
  pid_t startWriter(int round, int keys, int reportPipe, BoxFile::CompactionProbe probe) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    BoxFile::setCompactionProbe(probe);
    TestCask cask(folder());
    auto box = cask.openBox("crash");
    for (int n = 0;; ++n) {
      const int key = n % keys;
      box->putValue(key, valueFor(round, key));
      const int report[2] = {round, key};
      if (::write(reportPipe, report, sizeof report) != sizeof report) ::_exit(3);
    }
  }

  // Kills the writer after `reports` reports (or lets the probe end it) and returns every key
  // whose put had returned.
  std::map<int, int> killAfter(int round, int keys, int reports, BoxFile::CompactionProbe probe = nullptr) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = startWriter(round, keys, pipeEnds[1], probe);
    ::close(pipeEnds[1]);
    std::map<int, int> acknowledged;  // key -> round of its last returned put
    int report[2];
    int seen = 0;
    while (::read(pipeEnds[0], report, sizeof report) == sizeof report) {
      acknowledged[report[1]] = report[0];
      if (++seen == reports) ::kill(pid, SIGKILL);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
    return acknowledged;
  }

  // A put of this round that returned but was killed before its report is the key's value from
  // now on, so it becomes the one later rounds expect.
  // Returns whether the kill landed while a compaction was under way (its file was there).
  bool checkEveryAcknowledgedPut(std::map<int, int>& expected, int round) {
    const bool compacting = std::filesystem::exists(folder() + "/crash.caskc");
    TestCask cask(folder());
    ::testing::internal::CaptureStdout();
    auto box = cask.openBox("crash");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Only a torn last frame may be cut off; anything more would lose acknowledged puts.
    EXPECT_THAT(printed, ::testing::AnyOf("", "Recovering corrupted box.\n", "Restoring compacted file.\n"))
        << "round " << round;
    for (auto& [key, lastRound] : expected) {
      // The last acknowledged put, or one of this round that returned but was not reported.
      const Value value = box->getValue(key);
      EXPECT_TRUE(value == Value(valueFor(lastRound, key)) || value == Value(valueFor(round, key)))
          << "key " << key << " after round " << round;
      if (value == Value(valueFor(round, key))) lastRound = round;
    }
    return compacting;
  }
};

// Kills land in puts and in compactions alike: the live file is about 1.6 MB and is
// rewritten every 61 puts, which takes about as long as the puts between.
TEST_F(CrashTest, EveryReturnedPutSurvivesAKill) {
  std::mt19937 random(42);
  std::map<int, int> expected;
  int killedWhileCompacting = 0;
  for (int round = 1; round <= 6; ++round) {
    const int reports = 1 + static_cast<int>(random() % 400);
    for (const auto& [key, lastRound] : killAfter(round, 50, reports)) expected[key] = lastRound;
    killedWhileCompacting += checkEveryAcknowledgedPut(expected, round);
  }
  // 50 live keys compact at 61 dead frames: some kill must have landed in a compaction.
  EXPECT_GT(killedWhileCompacting, 0);
}

// The switch-over from the old file to the compacted one: a kill right after the compacted
// file is whole and flushed, and one right after it has replaced the box file.
TEST_F(CrashTest, EveryReturnedPutSurvivesAKillDuringTheSwitchToTheCompactedFile) {
  const auto killAt = [](std::string_view wanted) {
    static std::string_view step;
    step = wanted;
    return +[](std::string_view reached) {
      if (reached == step) ::raise(SIGKILL);
    };
  };
  std::map<int, int> expected;
  int round = 0;
  for (const std::string_view step : {"copied", "renamed", "copied", "renamed"}) {
    ++round;
    for (const auto& [key, lastRound] : killAfter(round, 50, -1, killAt(step))) expected[key] = lastRound;
    EXPECT_EQ(checkEveryAcknowledgedPut(expected, round), step == "copied") << step;
  }
}

// Batches of about one page, two pages and 1 MB, written over and over by a writer that is
// killed at a random moment: every batch is there whole, from one write, and none older than
// the last that returned.
TEST_F(CrashTest, AKilledWriterLeavesEachBatchWholeOrAbsent) {
  struct Case {
    const char* size;
    int records;
    std::size_t bytesPerRecord;
  };
  const Case cases[] = {{"one page", 8, 400}, {"two pages", 16, 480}, {"1 MB", 100, 10'000}};
  std::mt19937 random(5);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.size);
    for (int kill = 0; kill < 8; ++kill) {
      std::filesystem::remove_all(folder());
      int pipeEnds[2];
      ASSERT_EQ(::pipe(pipeEnds), 0);
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(pipeEnds[0]);
        TestCask cask(folder());
        auto box = cask.openBox("crash");
        for (int round = 1;; ++round) {
          std::vector<std::pair<Key, Value>> batch;
          for (int key = 0; key < row.records; ++key) {
            batch.emplace_back(key, std::to_string(round) + ":" + std::string(row.bytesPerRecord, 'b'));
          }
          box->putAllValues(std::move(batch));
          if (::write(pipeEnds[1], &round, sizeof round) != sizeof round) ::_exit(3);
        }
      }
      ::close(pipeEnds[1]);
      const int killAfter = 1 + static_cast<int>(random() % 40);
      int round = 0;
      int acknowledged = 0;
      while (::read(pipeEnds[0], &round, sizeof round) == sizeof round) {
        acknowledged = round;
        if (round == killAfter) {
          // At a random point of the next batches, inside their write too.
          ::usleep(static_cast<useconds_t>(random() % 3'000));
          ::kill(pid, SIGKILL);
        }
      }
      ::close(pipeEnds[0]);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));

      TestCask cask(folder());
      ::testing::internal::CaptureStdout();
      auto box = cask.openBox("crash");
      ::testing::internal::GetCapturedStdout();
      std::set<std::string> rounds;
      for (int key = 0; key < row.records; ++key) {
        const std::string value = box->getValue(key).get<std::string>();
        rounds.insert(value.substr(0, value.find(':')));
      }
      ASSERT_EQ(rounds.size(), 1u) << "a batch came back in part";
      const int found = std::stoi(*rounds.begin());
      EXPECT_TRUE(found == acknowledged || found == acknowledged + 1) << found << " after " << acknowledged;
    }
  }
}

}  // namespace
}  // namespace velmora::store
