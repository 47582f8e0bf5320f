#include "app/platform/instance_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/log_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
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

  // The message, the error's text, then the stack where the failure was caught, one frame a
  // line and named from the test build's symbols; one CR LF ends the whole record.
  const std::string log = readFile(folder + "/velmora.log");
  const std::size_t start = log.find("  ERROR  Sperrdatei nicht möglich, starte trotzdem\n");
  ASSERT_NE(start, std::string::npos) << log;
  const std::size_t end = log.find("\r\n", start);
  ASSERT_EQ(end + 2, log.size()) << log;
  std::vector<std::string> parts;
  std::istringstream record(log.substr(start, end - start));
  for (std::string line; std::getline(record, line, '\n');) parts.push_back(line);
  ASSERT_GE(parts.size(), 4u) << log;
  EXPECT_THAT(parts[1], HasSubstr("velmora.lock"));
  EXPECT_THAT(parts[2], StartsWith("#0 "));
  EXPECT_THAT(parts[3], StartsWith("#1 "));
  EXPECT_THAT(log.substr(start), HasSubstr("acquireInstanceLock"));
}

}  // namespace
}  // namespace velmora
