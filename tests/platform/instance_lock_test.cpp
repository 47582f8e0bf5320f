#include "app/platform/instance_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/platform/log_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::readFile;

constexpr const char* kWarn = "  WARN  Velmora läuft bereits – zweiter Start abgebrochen\r\n";

class InstanceLockTest : public testing::TempDataFolderTest {};

TEST_F(InstanceLockTest, SecondProcessOnTheSameFolderIsRefusedAndLeavesThePid) {
  const std::string folder = dataFolder.file("data");
  openLogFile(folder);
  ASSERT_TRUE(acquireInstanceLock(folder));
  const std::string lockPath = folder + "/velmora.lock";
  EXPECT_EQ(readFile(lockPath), std::to_string(::getpid()));

  const int secondStart = testing::runInChildProcess([&] {
    openLogFile(folder);
    return acquireInstanceLock(folder) ? 1 : 0;
  });
  EXPECT_EQ(secondStart, 0);
  // The refused start neither emptied nor rewrote the running instance's lock file.
  EXPECT_EQ(readFile(lockPath), std::to_string(::getpid()));
  const std::string log = readFile(folder + "/velmora.log");
  EXPECT_THAT(log, HasSubstr(kWarn));
  EXPECT_THAT(log, Not(HasSubstr("ERROR")));
}

TEST_F(InstanceLockTest, AnotherFolderHasItsOwnLock) {
  ASSERT_TRUE(acquireInstanceLock(dataFolder.file("first")));
  const int other = testing::runInChildProcess(
      [&] { return acquireInstanceLock(dataFolder.file("second")) ? 0 : 1; });
  EXPECT_EQ(other, 0);
}

TEST_F(InstanceLockTest, FailureOtherThanAnotherHolderStartsAnywayWithAnErrorRecord) {
  const std::string folder = dataFolder.file("data");
  openLogFile(folder);
  std::filesystem::create_directory(folder + "/velmora.lock");  // cannot be opened as a file
  EXPECT_TRUE(acquireInstanceLock(folder));
  EXPECT_THAT(readFile(folder + "/velmora.log"),
              HasSubstr("  ERROR  Sperrdatei nicht möglich, starte trotzdem\n"));
}

}  // namespace
}  // namespace velmora
