/*
 * Checks the log's text format, escaping, rotation, holding of early lines and file permissions by
 * logging through the free functions and reading the file back. The functions take no handle: the
 * open log is state of the whole process, so what a line does depends on the openLogFile or
 * holdLogLinesUntilOpen call before it. A successful open writes a start line, and a failed one
 * turns logging off. Time formatting is tested apart from this, with a switched time zone.
 */
#include "app/platform/log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::readFile;
using testing::writeFile;

// The text after the time stamp, which differs from run to run. CR LF ends a record.
constexpr const char* kStartLine = "  INFO  --- Velmora gestartet (linux) ---\r\n";

class LogFileTest : public testing::TempDataFolderTest {
 protected:
  std::string logPath() const { return dataFolder.file("velmora.log"); }
  std::string logText() const { return readFile(logPath()); }
};

class LocalTime : public ::testing::Test {
 protected:
  // Changing the variable is not enough: tzset makes the C library take up the new zone.
  void useZone(const char* zone) {
    environment.set("TZ", std::string(zone));
    ::tzset();
  }
  // Declared first so it runs last: the C library rereads TZ once the old value is back.
  struct ReloadZone {
    ~ReloadZone() { ::tzset(); }
  } reloadZone;
  testing::ScopedEnvironment environment;
};

TEST_F(LocalTime, FormatsLocalTimeWithMicrosecondsOnlyWhenNotZero) {
  useZone("UTC0");
  EXPECT_EQ(formatLogTime(0), "1970-01-01T00:00:00.000");
  EXPECT_EQ(formatLogTime(1'000), "1970-01-01T00:00:00.001");
  // The argument is in microseconds. Here 456 remain after the 123 milliseconds, so six digits are
  // written; 1'000 leaves none and gets three.
  EXPECT_EQ(formatLogTime(123'456), "1970-01-01T00:00:00.123456");
  EXPECT_EQ(formatLogTime(1'781'521'507'042'000), "2026-06-15T11:05:07.042");
  // Times before 1970 must round down to the earlier second. Rounding towards zero would give
  // second 0 with a negative fraction.
  EXPECT_EQ(formatLogTime(-1), "1969-12-31T23:59:59.999999");
  useZone("CET-1");  // one hour east of UTC, no zone designator in the text
  EXPECT_EQ(formatLogTime(0), "1970-01-01T01:00:00.000");
}

TEST_F(LogFileTest, WritesTheStartLineAndLinesInTheLogFormat) {
  openLogFile(dataFolder.path());
  ASSERT_EQ(logFilePath(), logPath());
  logWarning("Achtung");
  // The second group of three digits is optional because microseconds are left out when they are
  // zero.
  const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?  (INFO|WARN)  [^\r\n]+\r\n)");
  const std::string text = logText();
  EXPECT_THAT(text, HasSubstr(kStartLine));
  EXPECT_THAT(text, HasSubstr("  WARN  Achtung\r\n"));
  auto begin = std::sregex_iterator(text.begin(), text.end(), line);
  // Exactly two records: the start line and the warning.
  EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 2) << text;
}

// Message, error text and stack are joined by LF, and CR LF comes just once, at the end. A reader
// can therefore split the log into records at CR LF.
TEST_F(LogFileTest, ErrorRecordJoinsItsPartsWithSingleLineFeeds) {
  openLogFile(dataFolder.path());
  logError("Fehler beim Laden", std::string_view("boom"), std::string_view("#0 main\n#1 start"));
  // A missing error still gets its line, as the text "null".
  logError("Ohne Fehler", std::nullopt);
  logError("Mit Ausnahme", std::runtime_error("kaputt"));
  const std::string text = logText();
  EXPECT_THAT(text, HasSubstr("  ERROR  Fehler beim Laden\nboom\n#0 main\n#1 start\r\n"));
  EXPECT_THAT(text, HasSubstr("  ERROR  Ohne Fehler\nnull\r\n"));
  EXPECT_THAT(text, HasSubstr("  ERROR  Mit Ausnahme\nkaputt\r\n"));
}

// Text from outside that holds line breaks cannot forge a line of its own.
TEST_F(LogFileTest, LineBreaksInMessagesAndErrorTextsStayInsideTheirRecord) {
  openLogFile(dataFolder.path());
  // A line break followed by what looks like a complete log line.
  const std::string forged = "not-a-date\r\n2026-01-01T00:00:00.000  INFO  FAKE LOG LINE";
  logWarning("Versionsantwort: Ablauf " + forged);
  // The space after \x07 ends the escape. An "a" directly behind it would be read as another hex
  // digit.
  logInfo("bell\x07 and\nbreak");
  // In the stack the line feeds stay, as they separate the frames, but a carriage return is
  // escaped. Message and error text have both escaped.
  logError("Antwort " + forged, std::string_view(forged), std::string_view("#0 main\n#1 start\r"));
  const std::string text = logText();
  EXPECT_THAT(text, Not(HasSubstr("\r\n2026-01-01")));
  EXPECT_THAT(text, HasSubstr("  WARN  Versionsantwort: Ablauf not-a-date\\r\\n2026-01-01T00:00:00.000  INFO  FAKE LOG LINE\r\n"));
  EXPECT_THAT(text, HasSubstr("  INFO  bell\\x07 and\\nbreak\r\n"));
  EXPECT_THAT(text, HasSubstr("  ERROR  Antwort not-a-date\\r\\n2026-01-01T00:00:00.000  INFO  FAKE LOG LINE\n"
                              "not-a-date\\r\\n2026-01-01T00:00:00.000  INFO  FAKE LOG LINE\n#0 main\n#1 start\\r\r\n"));
}

TEST_F(LogFileTest, RotatesOnlyALogLargerThanOneMebibyte) {
  // Exactly at the limit the log is kept and appended to. One byte more, as below, moves it to
  // ".old".
  writeFile(logPath(), std::string(kLogRotationBytes, 'a'));
  openLogFile(dataFolder.path());
  EXPECT_FALSE(std::filesystem::exists(logPath() + ".old"));
  EXPECT_EQ(logText().substr(0, kLogRotationBytes), std::string(kLogRotationBytes, 'a'));

  // Rotation must replace an older ".old" file, so just one former log is kept.
  writeFile(logPath() + ".old", "older");
  writeFile(logPath(), std::string(kLogRotationBytes + 1, 'b'));
  openLogFile(dataFolder.path());
  EXPECT_EQ(readFile(logPath() + ".old"), std::string(kLogRotationBytes + 1, 'b'));
  const std::string fresh = logText();
  // The start line ends where the file ends, so nothing of the old log was carried over.
  EXPECT_EQ(fresh.size(), fresh.find(kStartLine) + std::string(kStartLine).size()) << fresh;
}

TEST_F(LogFileTest, LoggingStaysOffWhenTheLogCannotBeOpened) {
  // A file in the folder's place makes the open fail. Logging must then neither throw nor write
  // into that file.
  const std::string blocked = dataFolder.file("not-a-folder");
  writeFile(blocked, "a file where the data folder should be");
  openLogFile(blocked);
  EXPECT_EQ(logFilePath(), std::nullopt);
  EXPECT_NO_THROW(logInfo("lost"));
  EXPECT_NO_THROW(logError("lost", std::nullopt));
  EXPECT_EQ(readFile(blocked), "a file where the data folder should be");
}

TEST_F(LogFileTest, LinesHeldUntilTheLogOpensFollowTheStartLineWithTheirOwnTimes) {
  // An open that fails drops what was held: logging is off for that run.
  const std::string blocked = dataFolder.file("not-a-folder");
  writeFile(blocked, "x");
  holdLogLinesUntilOpen();
  logInfo("verloren");
  openLogFile(blocked);

  // Starts a new hold after the failed open. "verloren" must not come out of it.
  holdLogLinesUntilOpen();
  logWarning("Schriftdatei fehlt: a.ttf");
  logError("Früh", std::string_view("boom"));
  openLogFile(dataFolder.path());
  logInfo("danach");
  openLogFile(dataFolder.path());  // held lines are written once

  // The last group stops at CR and not at LF, so an error record with its inner line breaks
  // matches as one.
  const std::regex record(R"((\S+)  (INFO|WARN|ERROR)  ([^\r]*)\r\n)");
  std::vector<std::string> times;
  std::vector<std::string> messages;
  const std::string text = logText();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), record); it != std::sregex_iterator(); ++it) {
    times.push_back((*it)[1]);
    messages.push_back((*it)[2].str() + " " + (*it)[3].str());
  }
  // The second open adds just its own start line; the held lines do not come again.
  EXPECT_THAT(messages, ElementsAre("INFO --- Velmora gestartet (linux) ---",
                                    "WARN Schriftdatei fehlt: a.ttf", "ERROR Früh\nboom",
                                    "INFO danach", "INFO --- Velmora gestartet (linux) ---"))
      << text;
  // Stamped when logged, not when written: no later than the start line that follows them.
  ASSERT_EQ(times.size(), 5u);
  // The stamps put year to second in fixed width, so comparing them as text compares the times.
  EXPECT_LE(times[1], times[0]);
  EXPECT_LE(times[2], times[0]);
}

TEST_F(LogFileTest, CreatesTheDataFolderAndLogOwnerOnly) {
  // Two missing levels, since the folder made on the way must be owner-only as well as the last
  // one.
  const std::string nested = dataFolder.file("a/b");
  openLogFile(nested);
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(nested).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(dataFolder.file("a")).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(nested + "/velmora.log").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace velmora
