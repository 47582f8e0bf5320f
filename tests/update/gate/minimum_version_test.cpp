/*
 * Feeds JSON values to parseMinimumVersion and checks which give a version with a deadline, which
 * give nothing, and which of the failures reach the log. The way back to JSON is checked once. The
 * log grows over a test, so checks that nothing was written have to come before the cases that
 * write.
 */
#include "app/update/gate/minimum_version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;

class MinimumVersionTest : public testing::TempDataFolderTest {
 protected:
  MinimumVersionTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
};

TEST_F(MinimumVersionTest, TheDeadlineIsTheCalendarDateAndAZonedTimeTakesItsUtcDate) {
  // A zone away from UTC exposes a wrong conversion: 23:30 here is already 03:30 UTC on 2 July,
  // yet a time without an offset must keep 1 July.
  const testing::LocalZone zone("America/New_York");
  struct Case {
    std::string ablauf;
    QDate deadline;
  };
  const Case cases[] = {
      {"2026-07-01", QDate(2026, 7, 1)},
      {"2026-07-01T23:30:00", QDate(2026, 7, 1)},          // local: the date as written
      {"2026-07-01T22:30:00-05:00", QDate(2026, 7, 2)},    // 03:30 UTC on the next day
      {"2026-07-01T00:30:00+02:00", QDate(2026, 6, 30)},
      {"2026-07-01T12:00:00Z", QDate(2026, 7, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseMinimumVersion(Json{{"version", "1.3.0"}, {"ablauf", c.ablauf}}),
              (MinimumVersion{"1.3.0", c.deadline}))
        << c.ablauf;
  }
  // The deadline is written as a bare date, without a time or zone.
  EXPECT_EQ(minimumVersionToJson({"1.3.0", QDate(2026, 7, 2)}).dump(), R"({"version":"1.3.0","ablauf":"2026-07-02"})");
}

TEST_F(MinimumVersionTest, AnIncompleteValueGivesNoneAndOnlyAnUnreadableDeadlineIsLogged) {
  const Json silent[] = {
      nullptr, Json::array(), Json{{"version", "1.3.0"}}, Json{{"ablauf", "2026-07-01"}},
      Json{{"version", ""}, {"ablauf", "2026-07-01"}}, Json{{"version", 13}, {"ablauf", "2026-07-01"}},
      Json{{"version", "1.3.0"}, {"ablauf", ""}}, Json{{"version", "1.3.0"}, {"ablauf", 20260701}},
  };
  for (const Json& value : silent) EXPECT_EQ(parseMinimumVersion(value), std::nullopt) << value.dump();
  EXPECT_THAT(log(), Not(HasSubstr("Mindestfassung")));

  // Impossible dates are refused and not carried over: 30 February does not become 2 March.
  for (const char* ablauf : {"next week", "2026-02-30", "2026-13-01"}) {
    EXPECT_EQ(parseMinimumVersion(Json{{"version", "1.3.0"}, {"ablauf", ablauf}}), std::nullopt);
    EXPECT_THAT(log(), HasSubstr("  INFO  Mindestfassung: Ablaufdatum unlesbar (" + std::string(ablauf) + ")\r\n"));
  }
}

}  // namespace
}  // namespace velmora
