// version-frist.json in the data folder, and the start gate read from it.
#include "app/update/gate/deadline_record_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/platform/log_file.h"
#include "app/update/gate/evaluate_version_gate.h"
#include "app/update/gate/merge_deadline_record.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Stands in for today wherever a date is passed, so no result depends on the clock.
const QDate kRecordDay(2026, 6, 10);

// The log is opened in the temporary folder when the fixture is built, so the tests can read back
// exactly what the calls under test wrote.
class DeadlineRecordFileTest : public testing::TempDataFolderTest {
 protected:
  DeadlineRecordFileTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  std::string recordFile() const { return dataFolder.file("version-frist.json"); }
};

TEST_F(DeadlineRecordFileTest, ARecordIsWrittenAsPlainDatesAndReadBack) {
  const DeadlineRecord record{{"1.3.0", QDate(2026, 6, 20)}, QDate(2026, 6, 3)};
  // Neither of the two levels exists yet, so the write has to create them.
  const std::string folder = dataFolder.file("not/yet");
  writeDeadlineRecord(folder, record);

  const std::string path = folder + "/version-frist.json";
  // Compares the whole text, which fixes the order of the members and the form without blanks.
  EXPECT_EQ(testing::readFile(path), R"({"version":"1.3.0","ablauf":"2026-06-20","erstGesehen":"2026-06-03"})");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask leaves only the permission bits. 0600 lets the owner read and write, and gives group
  // and others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(readDeadlineRecord(folder), record);

  // No record means no file.
  writeDeadlineRecord(folder, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(readDeadlineRecord(folder), std::nullopt);
  // Removing a record when there is no file is no failure, so the log must stay quiet.
  writeDeadlineRecord(folder, std::nullopt);
  EXPECT_THAT(log(), Not(HasSubstr("Fristdatei")));
}

// Every case gives no record, but not every one is logged. A missing member or an unreadable
// first-seen text passes silently, while an unreadable deadline, a number in place of the date and
// broken JSON each leave a line.
TEST_F(DeadlineRecordFileTest, AnUnusableFileCountsAsNoRecord) {
  struct Case {
    std::string text;
    std::string line;  // empty: no log line
  };
  const Case cases[] = {
      {R"({"version":"1.3.0","ablauf":"2026-06-20"})", ""},
      {R"({"version":"1.3.0","ablauf":"2026-06-20","erstGesehen":"gestern"})", ""},
      {R"({"ablauf":"2026-06-20","erstGesehen":"2026-06-03"})", ""},
      {R"({"version":"1.3.0","ablauf":"bald","erstGesehen":"2026-06-03"})", "Mindestfassung: Ablaufdatum unlesbar (bald)"},
      {R"({"version":"1.3.0","ablauf":"2026-06-20","erstGesehen":20260603})", "Fristdatei unlesbar: "},
      {R"({"version":"1.3.0",)", "Fristdatei unlesbar: "},
      {"", "Fristdatei unlesbar: "},
  };
  for (const Case& c : cases) {
    testing::writeFile(recordFile(), c.text);
    // The log only grows, so the new lines are what follows the old length. A search of the whole
    // log could find a line from an earlier case.
    const std::string before = log();
    EXPECT_EQ(readDeadlineRecord(dataFolder.path()), std::nullopt) << c.text;
    const std::string lines = log().substr(before.size());
    if (c.line.empty()) {
      EXPECT_EQ(lines, "") << c.text;
    } else {
      EXPECT_THAT(lines, HasSubstr("  INFO  " + c.line)) << c.text;
    }
  }

  // A folder in the file's place cannot be read either.
  std::filesystem::remove(recordFile());
  std::filesystem::create_directory(recordFile());
  EXPECT_EQ(readDeadlineRecord(dataFolder.path()), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Fristdatei unlesbar: "));
}

TEST_F(DeadlineRecordFileTest, AFileWithoutFirstSeenIsReplacedByTheNextCheckWithAMinimum) {
  testing::writeFile(recordFile(), R"({"version":"1.3.0","ablauf":"2026-06-20"})");
  const MinimumVersion minimum{"1.3.0", QDate(2026, 6, 20)};

  // The file has no first-seen date, so it reads as no record and the merge takes kRecordDay as
  // the first sight. The written file is complete and can be read from then on.
  const auto merged = mergeDeadlineRecord("1.3.0", readDeadlineRecord(dataFolder.path()), minimum, kRecordDay);
  writeDeadlineRecord(dataFolder.path(), merged);

  EXPECT_EQ(readDeadlineRecord(dataFolder.path()), (DeadlineRecord{minimum, kRecordDay}));
}

TEST_F(DeadlineRecordFileTest, AFileThatCannotBeWrittenKeepsTheOldOneAndIsLogged) {
  // A plain file used as the folder: no path below it can exist, so the write must fail.
  testing::writeFile(dataFolder.file("plain-file"), "x");
  writeDeadlineRecord(dataFolder.file("plain-file"), DeadlineRecord{{"1.3.0", kRecordDay}, kRecordDay});
  EXPECT_THAT(log(), HasSubstr("  INFO  Fristdatei nicht schreibbar: "));

  // A folder where the file should be is neither replaced nor deleted.
  std::filesystem::create_directories(recordFile() + "/inside");
  writeDeadlineRecord(dataFolder.path(), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(recordFile()));
}

TEST_F(DeadlineRecordFileTest, TheStartGateReadsTheStoredRecordAlone) {
  // Without a record, or for a version not below the minimum, the start is free.
  EXPECT_EQ(evaluateStartGate("1.2.0", dataFolder.path(), kRecordDay), VersionGate::ok());

  // The deadline was 8 June and the record dates from 31 May. On 10 June it has been known for 10
  // days, more than the 7 days of grace, so the start is blocked.
  writeDeadlineRecord(dataFolder.path(), DeadlineRecord{{"1.3.0", kRecordDay.addDays(-2)}, kRecordDay.addDays(-10)});
  EXPECT_EQ(evaluateStartGate("1.2.0", dataFolder.path(), kRecordDay), VersionGate::blocked("1.3.0"));
  // The build number after the plus sign does not count, so this equals the minimum.
  EXPECT_EQ(evaluateStartGate("1.3.0+7", dataFolder.path(), kRecordDay), VersionGate::ok());

  // With the deadline still ahead, only the days up to it count: 10 to 13 June gives 3, however
  // long it has been known.
  writeDeadlineRecord(dataFolder.path(), DeadlineRecord{{"1.3.0", kRecordDay.addDays(3)}, kRecordDay.addDays(-10)});
  EXPECT_EQ(evaluateStartGate("1.2.0", dataFolder.path(), kRecordDay), VersionGate::warning(3));
}

}  // namespace
}  // namespace velmora
