// Starts the real executable twice on one data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/runner/polling.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using testing::readFile;

// The first instance has taken the lock once its pid stands in the lock file.
bool waitForLockHolder(const std::string& lockPath, int pid) {
  return testing::waitFor([&] { return readFile(lockPath) == std::to_string(pid); });
}

TEST(SecondStart, WritesItsStartAndWarnLinesIntoTheSharedLogAndExits) {
  testing::TempDataFolder dataFolder;
  const std::vector<std::string> environment{"VELMORA_DATA_DIR=" + dataFolder.path(),
                                             "QT_QPA_PLATFORM=offscreen"};
  const int first = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  ASSERT_TRUE(waitForLockHolder(dataFolder.file("velmora.lock"), first));

  // The second instance stays up with the already-running screen until its window closes.
  const int second = testing::startProgram(VELMORA_EXECUTABLE, {}, environment);
  const std::string warning = "  WARN  Velmora läuft bereits – zweiter Start abgebrochen\r\n";
  const bool warned = testing::waitFor([&] { return readFile(dataFolder.file("velmora.log")).find(warning) != std::string::npos; });

  ::kill(second, SIGTERM);
  testing::waitForProgram(second);
  ::kill(first, SIGTERM);
  testing::waitForProgram(first);
  const std::string log = readFile(dataFolder.file("velmora.log"));
  EXPECT_TRUE(warned) << log;
  EXPECT_EQ(testing::countOf(log, "  INFO  --- Velmora gestartet (linux) ---\r\n"), 2u) << log;
  EXPECT_EQ(readFile(dataFolder.file("velmora.lock")), std::to_string(first)) << "the second start leaves the lock alone";
}

TEST(Start, EndsWithOneWhenTheRunFolderHasNoApplicationLibrary) {
  testing::TempDataFolder runFolder;  // a folder of its own for the copied executable
  const std::string copy = runFolder.file("Velmora");
  std::filesystem::copy_file(VELMORA_EXECUTABLE, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const int program = testing::startProgram(copy, {}, {"VELMORA_DATA_DIR=" + runFolder.path(), "QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(testing::waitForProgram(program), 1);
  EXPECT_EQ(readFile(runFolder.file("velmora.log")), "") << "nothing of the application ran";
}

}  // namespace
}  // namespace velmora
