// The minimum-version rule: merging a new answer into the stored record, and the gate it gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/platform/log_file.h"
#include "app/update/gate/deadline_record.h"
#include "app/update/gate/evaluate_version_gate.h"
#include "app/update/gate/merge_deadline_record.h"
#include "tests/support/temp_data_folder.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The day is passed in as today, so every distance below is exact.
const QDate kToday(2026, 6, 10);

// Both dates have the same type, so their order matters: the deadline first, then the day it was
// first seen.
DeadlineRecord record(std::string version, QDate deadline, QDate firstSeen) {
  return {{std::move(version), deadline}, firstSeen};
}

class VersionGateRuleTest : public testing::TempDataFolderTest {
 protected:
  VersionGateRuleTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
};

// Before the deadline the warning counts the days up to it. From the deadline day on it counts
// what is left of 7 days since the first sight: seen 3 days ago leaves 4, seen 7 days ago leaves
// none and blocks. An own version at or above the minimum is free whatever the dates say. Parts
// compare as numbers, so 1.10.0 is newer than 1.3.0.
TEST_F(VersionGateRuleTest, TheGateCountsTheDaysLeftAndTheGraceAfterTheDeadline) {
  struct Case {
    const char* what;
    std::string own;
    std::optional<QDate> deadline;  // none: no minimum at all
    QDate firstSeen;
    VersionGate gate;
  };
  const Case cases[] = {
      {"no minimum", "1.2.0", std::nullopt, kToday, VersionGate::ok()},
      {"ten days ahead", "1.2.0", kToday.addDays(10), kToday, VersionGate::warning(10)},
      {"tomorrow", "1.2.0", kToday.addDays(1), kToday, VersionGate::warning(1)},
      {"today, first seen today", "1.2.0", kToday, kToday, VersionGate::warning(7)},
      {"passed, first seen 3 days ago", "1.2.0", kToday.addDays(-1), kToday.addDays(-3), VersionGate::warning(4)},
      {"passed, first seen 6 days ago", "1.2.0", kToday.addDays(-1), kToday.addDays(-6), VersionGate::warning(1)},
      {"passed, first seen 7 days ago", "1.2.0", kToday.addDays(-1), kToday.addDays(-7),
       VersionGate::blocked("1.3.0")},
      {"today, first seen 30 days ago", "1.2.0", kToday, kToday.addDays(-30), VersionGate::blocked("1.3.0")},
      {"own equals the minimum", "1.3.0", kToday.addDays(-30), kToday.addDays(-60), VersionGate::ok()},
      {"own with a build number", "1.3.0+7", kToday.addDays(-30), kToday.addDays(-60), VersionGate::ok()},
      {"own newer", "1.10.0", kToday.addDays(-30), kToday.addDays(-60), VersionGate::ok()},
  };
  for (const Case& c : cases) {
    std::optional<DeadlineRecord> stored;
    // The minimum is 1.3.0 in every case with a deadline; only the own version and the dates vary.
    if (c.deadline) stored = record("1.3.0", *c.deadline, c.firstSeen);
    EXPECT_EQ(evaluateVersionGate(std::nullopt, stored, c.own, std::nullopt, kToday), c.gate) << c.what;
    // A fresh answer's minimum counts like the stored one, with the record's first-seen date.
    if (stored) {
      // The offered version equals the minimum, so the minimum is not discarded as unreachable and
      // the dates decide again.
      EXPECT_EQ(evaluateVersionGate("1.3.0", stored, c.own, stored->minimum, kToday), c.gate) << c.what;
    }
  }
}

TEST_F(VersionGateRuleTest, AGraceWarningIsLoggedWithTheDaysTheDeadlineWasKnown) {
  EXPECT_EQ(evaluateVersionGate(std::nullopt, record("1.3.0", kToday, kToday), "1.2.0", std::nullopt, kToday),
            VersionGate::warning(7));
  EXPECT_THAT(log(), HasSubstr("  INFO  Frist abgelaufen, aber erst seit 0 Tagen bekannt - noch keine Sperre\r\n"));
  // The deadline passed 2 days ago but was first seen 3 days ago, and the line must name the 3.
  // The result is left unused because only the log matters here.
  evaluateVersionGate(std::nullopt, record("1.3.0", kToday.addDays(-2), kToday.addDays(-3)), "1.2.0",
                      std::nullopt, kToday);
  EXPECT_THAT(log(), HasSubstr("  INFO  Frist abgelaufen, aber erst seit 3 Tagen bekannt - noch keine Sperre\r\n"));
}

// By its dates this record would block: 30 days past the deadline and known for 60. But nobody
// could update to 2.0 while 1.9 is the newest on offer, so the minimum is ignored.
TEST_F(VersionGateRuleTest, AMinimumAboveTheOfferedVersionNeverRestricts) {
  const DeadlineRecord stored = record("2.0", kToday.addDays(-30), kToday.addDays(-60));
  EXPECT_EQ(evaluateVersionGate("1.9", stored, "1.2.0", stored.minimum, kToday), VersionGate::ok());
  EXPECT_THAT(log(), HasSubstr("  INFO  Mindestfassung 2.0 ist hoeher als die angebotene 1.9 - verworfen\r\n"));
  // and the merge drops the record, so the file goes too
  EXPECT_EQ(mergeDeadlineRecord("1.9", stored, stored.minimum, kToday), std::nullopt);
}

TEST_F(VersionGateRuleTest, TheMergeKeepsTheFirstSeenDateOnlyForTheSameMinimumAndDeadline) {
  const DeadlineRecord stored = record("1.3.0", kToday.addDays(5), kToday.addDays(-4));
  // Differs from the stored minimum in the deadline alone, and the next one in the version alone,
  // so each proves that one change is enough to start anew.
  const MinimumVersion later{"1.3.0", kToday.addDays(9)};
  const MinimumVersion higher{"1.4.0", kToday.addDays(5)};
  struct Case {
    const char* what;
    std::optional<std::string> offered;
    std::optional<DeadlineRecord> stored;
    std::optional<MinimumVersion> minimum;
    std::optional<DeadlineRecord> merged;
  };
  // Starting anew means that today becomes the first-seen date, which gives the user the full
  // grace again. Without an offered version there is nothing to measure the minimum against, so it
  // is kept. The last row drops the record because 1.4.0 is above the offered 1.3.9.
  const Case cases[] = {
      {"no new minimum keeps the record", "1.3.0", stored, std::nullopt, stored},
      {"no new minimum and no record", "1.3.0", std::nullopt, std::nullopt, std::nullopt},
      {"the same minimum again", "1.3.0", stored, stored.minimum, stored},
      {"the same minimum, no latest known", std::nullopt, stored, stored.minimum, stored},
      {"a later deadline starts anew", "1.3.0", stored, later, DeadlineRecord{later, kToday}},
      {"a higher version starts anew", "1.4.0", stored, higher, DeadlineRecord{higher, kToday}},
      {"a first minimum", "1.3.0", std::nullopt, later, DeadlineRecord{later, kToday}},
      {"a minimum the service does not offer", "1.3.9", stored, higher, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mergeDeadlineRecord(c.offered, c.stored, c.minimum, kToday), c.merged) << c.what;
  }
}

TEST_F(VersionGateRuleTest, DaysAreCalendarDatesAcrossADaylightSavingChange) {
  // Clocks in Berlin go forward on 28 March 2027: that day has 23 hours.
  const testing::LocalZone zone("Europe/Berlin");
  const QDate today(2027, 3, 25);
  const auto stored = deadlineRecordFromJson(
      nlohmann::ordered_json::parse(R"({"version": "1.3.0", "ablauf": "2027-04-04", "erstGesehen": "2027-03-25"})"));
  ASSERT_TRUE(stored);
  // From 25 March to 4 April are 10 dates but only 239 hours. Dividing hours by 24 would give 9.
  EXPECT_EQ(evaluateVersionGate(std::nullopt, stored, "1.2.0", std::nullopt, today), VersionGate::warning(10));

  // Seven dates after it was first seen, across the change, the grace is over on the day.
  const DeadlineRecord passed = record("1.3.0", QDate(2027, 3, 30), QDate(2027, 3, 24));
  // From 24 to 31 March are 7 dates but only 167 hours, so counting whole 24-hour days would give
  // 6 and still warn.
  EXPECT_EQ(evaluateVersionGate(std::nullopt, passed, "1.2.0", std::nullopt, QDate(2027, 3, 31)),
            VersionGate::blocked("1.3.0"));
  // One day earlier 6 dates have passed, and the deadline day itself already counts as grace: 7 -
  // 6 leaves 1.
  EXPECT_EQ(evaluateVersionGate(std::nullopt, passed, "1.2.0", std::nullopt, QDate(2027, 3, 30)),
            VersionGate::warning(1));
}

}  // namespace
}  // namespace velmora
