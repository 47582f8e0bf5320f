/*
 * Checks the JSON form, the defaults and the copy functions of the space, daily statistics,
 * settings and account records. JSON is compared as dumped text, so the order of the keys counts
 * as well as their values. The copy tests pin down one rule in particular: an empty optional
 * passed to copyWith means "keep the old value", not "clear it". Account reading is also run
 * through expectRefusals, which spoils one key at a time and checks the key path and kind of the
 * error.
 */
#include <gtest/gtest.h>

#include "app/data/records/account.h"
#include "app/data/records/app_settings.h"
#include "app/data/records/daily_stats.h"
#include "app/data/records/json_fields.h"
#include "app/data/records/space.h"
#include "app/data/records/space_member.h"
#include "tests/data/records/record_test_support.h"

namespace velmora {
namespace {

using testing::expectRefusals;

// Fixes the zone for each test, so local dates do not depend on the machine that runs them.
class SpaceAndAccountRecordsTest : public testing::BerlinTimeTest {};

// This is 2024-05-01T10:00:00Z. It is built at namespace scope, before a fixture has set the zone;
// the UTC mark keeps its text the same in whatever zone is active.
const DateTime kCreated = DateTime::fromMicrosecondsSinceEpoch(1'714'557'600'000'000, true);

// Only the id and role differ between members; the other fields are fixed because the expected
// JSON text spells them out.
SpaceMember member(const char* id, const char* role) {
  return SpaceMember({.id = id, .name = "Ann", .email = "ann@example.org", .role = role, .pending = false,
                      .avatar = std::nullopt});
}

TEST_F(SpaceAndAccountRecordsTest, PersonalSpaceJsonKeepsInviteCodeAndRoleOut) {
  const Space personal({.id = "personal", .name = "Personal", .isPersonal = true, .createdAt = kCreated,
                        .members = {}});
  // Neither the role nor the colour index was given above, so both values come from the record's
  // defaults.
  EXPECT_EQ(personal.myRole(), "editor");
  EXPECT_EQ(personal.colorIndex(), 0);
  EXPECT_EQ(spaceToJson(personal).dump(),
            R"({"id":"personal","name":"Personal","isPersonal":true,"colorIndex":0,)"
            R"("createdAt":"2024-05-01T10:00:00.000Z","members":[],"remoteId":null})");

  // Invite code and role are set on purpose here: their absence from the text below shows that the
  // writer leaves them out even when they have values. A remoteId, in contrast, is written in both
  // cases, as null when there is none.
  const Space team({.id = "t", .name = "Team", .createdAt = kCreated, .members = {member("u1", "owner")},
                    .remoteId = "r1", .inviteCode = "INV", .myRole = "viewer"});
  EXPECT_EQ(spaceToJson(team).dump(),
            R"({"id":"t","name":"Team","isPersonal":false,"colorIndex":0,)"
            R"("createdAt":"2024-05-01T10:00:00.000Z","members":[{"id":"u1","name":"Ann",)"
            R"("email":"ann@example.org","role":"owner","pending":false,"avatar":null}],"remoteId":"r1"})");
}

TEST_F(SpaceAndAccountRecordsTest, SpaceCopyAlwaysReplacesMembers) {
  const Space team({.id = "t", .name = "Team", .createdAt = kCreated, .members = {member("u1", "owner")},
                    .remoteId = "r1", .inviteCode = "INV"});
  // The members list is not optional in a copy, so an empty list really empties the space. The two
  // nullopt fields keep "r1" and "INV", which means that copyWith cannot be used to remove them.
  const Space emptied = team.copyWith({.members = {}, .remoteId = std::nullopt, .inviteCode = std::nullopt});
  EXPECT_TRUE(emptied.members().empty());
  EXPECT_EQ(emptied.remoteId(), "r1");
  EXPECT_EQ(emptied.inviteCode(), "INV");
  const Space joined =
      team.copyWith({.members = {member("u1", "owner"), member("u2", "viewer")}, .remoteId = "r2", .inviteCode = "NEW"});
  // Must hold before members()[1] is read below, since indexing past the end of a vector is
  // undefined.
  ASSERT_EQ(joined.members().size(), 2u);
  EXPECT_EQ(joined.members()[1].role(), "viewer");
  EXPECT_EQ(joined.remoteId(), "r2");
  EXPECT_EQ(joined.inviteCode(), "NEW");
}

TEST_F(SpaceAndAccountRecordsTest, DailyStatsDefaultsCopyAndJson) {
  const DailyStats day({.id = "d1", .date = DateTime::local({.year = 2025, .month = 11, .day = 9})});
  EXPECT_EQ(dailyStatsToJson(day).dump(),
            R"({"id":"d1","date":"2025-11-09T00:00:00.000","tasksCompleted":0,"focusMinutes":0,)"
            R"("eventsAttended":0,"categoryBreakdown":{}})");
  // copyWith gives a new record and leaves its source alone, so day still counts 0 below.
  const DailyStats counted = day.copyWith({.tasksCompleted = 3});
  EXPECT_EQ(counted.tasksCompleted(), 3);
  EXPECT_EQ(day.tasksCompleted(), 0);

  const DailyStats full({.id = "d2", .date = kCreated, .tasksCompleted = 1, .focusMinutes = 25,
                         .eventsAttended = 2, .categoryBreakdown = {{"work", 2}, {"home", 1}}});
  // The categories come out in the order in which they were given; sorting by key would put "home"
  // before "work".
  EXPECT_EQ(dailyStatsToJson(full)["categoryBreakdown"].dump(), R"({"work":2,"home":1})");
}

TEST_F(SpaceAndAccountRecordsTest, AppSettingsDefaultsAndCopy) {
  const AppSettings defaults;
  EXPECT_TRUE(defaults.isDark());
  // The number is too large for a signed 32-bit int, so the expected value is spelled as a 64-bit
  // integer.
  EXPECT_EQ(defaults.accentColor(), std::int64_t{0xFF8B5CF6});
  EXPECT_TRUE(defaults.shortcutOverrides().empty());
  EXPECT_FALSE(defaults.themeId());
  EXPECT_FALSE(defaults.customColors());

  const AppSettings custom = defaults.copyWith({
      .isDark = false, .accentColor = 0xFF112233,
      .shortcutOverrides = TextMap{{"global.search", "ctrl|458765|K|0"}},
      .themeId = "eigenes", .customColors = "1,2,3",
  });
  EXPECT_FALSE(custom.isDark());
  EXPECT_EQ(custom.accentColor(), std::int64_t{0xFF112233});
  EXPECT_EQ(custom.shortcutOverrides().at("global.search"), "ctrl|458765|K|0");
  EXPECT_EQ(custom.themeId(), "eigenes");
  EXPECT_EQ(custom.customColors(), "1,2,3");

  // Fields that are left out behave like themeId with nullopt: the shortcut overrides of custom
  // are still there afterwards.
  const AppSettings kept = custom.copyWith({.isDark = true, .themeId = std::nullopt});
  EXPECT_EQ(kept.themeId(), "eigenes");
  EXPECT_EQ(kept.shortcutOverrides(), custom.shortcutOverrides());
}

TEST_F(SpaceAndAccountRecordsTest, AccountJson) {
  const Json entry = Json::parse(R"({"id":"1714557600000000","name":"Ann","email":"ann@example.org",
    "createdAt":"2024-05-01T12:00:00.000","emailConfirmed":false,"salt":"c2FsdA==","hash":"aGFzaA==",
    "iterations":120000})");
  // The entry holds more keys than the written form. Reading accepts salt, hash and iterations,
  // and writing leaves them out, so the text from accountToJson cannot replace the full entry.
  const Account account = accountFromJson(entry);
  EXPECT_EQ(accountToJson(account).dump(),
            R"({"id":"1714557600000000","name":"Ann","email":"ann@example.org",)"
            R"("createdAt":"2024-05-01T12:00:00.000","emailConfirmed":false})");

  // A null email reads as empty text and a missing emailConfirmed as true. The date without a time
  // is accepted as well.
  const Account bare = accountFromJson(Json::parse(R"({"id":"1","name":"Bo","createdAt":"2024-05-01","email":null})"));
  EXPECT_EQ(bare.email(), "");
  EXPECT_TRUE(bare.emailConfirmed());

  // No kind is given in these rows, so each expects Kind::type, even the one for the removed
  // createdAt. A null name is refused although a null email is accepted above.
  expectRefusals(accountFromJson, entry,
                 {
                     {"/createdAt", std::nullopt, "createdAt"},
                     {"/id", 1714557600000000, "id"},
                     {"/name", nullptr, "name"},
                     {"/email", false, "email"},
                     {"/emailConfirmed", "yes", "emailConfirmed"},
                 });
}

}  // namespace
}  // namespace velmora
