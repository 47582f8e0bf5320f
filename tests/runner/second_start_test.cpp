// Starts the real executable twice on one data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using testing::readFile;

// The first instance has taken the lock once its pid stands in the lock file.
bool waitForLockHolder(const std::string& lockPath, int pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(lockPath) == std::to_string(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SecondStart, WritesItsStartAndWarnLinesIntoTheSharedLogAndExits) {
  testing::TempDataFolder dataFolder;
  const std::vector<std::string> environment{"VELMORA_DATA_DIR=" + dataFolder.path(),
                                             "QT_QPA_PLATFORM=offscreen"};
  const int first = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  ASSERT_TRUE(waitForLockHolder(dataFolder.file("velmora.lock"), first));

  const int second = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  EXPECT_EQ(testing::waitForProgram(second), 0);

  ::kill(first, SIGTERM);
  testing::waitForProgram(first);
  const std::string log = readFile(dataFolder.file("velmora.log"));
  EXPECT_EQ(count(log, "  INFO  --- Velmora gestartet (linux) ---\r\n"), 2u) << log;
  EXPECT_THAT(log, HasSubstr("  WARN  Velmora läuft bereits – zweiter Start abgebrochen\r\n"));
}

}  // namespace
}  // namespace velmora
