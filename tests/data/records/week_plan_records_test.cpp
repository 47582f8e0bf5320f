/*
 * Checks how events and categories are read from JSON, written back, copied and compared. Most
 * event tests start from one complete JSON object, and the expected results are that object with a
 * few keys changed, so an unwanted change in another key also makes them fail. The sort order is
 * special: it is written but ignored on reading, so it does not survive a round trip. Refusal
 * tables check the key path and kind of error for each spoiled key.
 */
#include <gtest/gtest.h>

#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/json_fields.h"
#include "tests/data/records/record_test_support.h"

namespace velmora {
namespace {

using testing::expectRefusals;
using Kind = JsonReadError::Kind;

class WeekPlanRecordsTest : public testing::BerlinTimeTest {};

// The keys stand in the writer's order, because the tests compare dumped text. sortOrder has to be
// 0.0 here: the reader ignores it and the writer then puts out the default, so another number
// would break the plain round trip.
const char* const kFullEvent = R"({"id":"e1","title":"Standup","description":"daily",
  "startDate":"2024-05-06T09:00:00.000","endDate":"2024-05-06T09:15:00.000","startTime":"09:00",
  "endTime":"09:15","category":"work","colorIndex":3,"reminder":"10m","isAllDay":false,
  "recurrence":"weekly","isPinned":true,"pinnedWeekday":1,"tags":["team"],"sortOrder":0.0,
  "spaceId":"s1"})";

TEST_F(WeekPlanRecordsTest, EventJsonWritesSortOrderButNeverReadsIt) {
  const Json full = Json::parse(kFullEvent);
  EXPECT_EQ(eventToJson(eventFromJson(full)).dump(), full.dump());

  // The integer 3 is stored as a real number, hence "3.0" in the text. Reading that text again
  // gives 0.0, so a caller that needs the order after reading has to get it from elsewhere.
  const Event sorted = eventFromJson(full).copyWith({.sortOrder = 3});
  const Json written = eventToJson(sorted);
  EXPECT_EQ(written.size(), 17u);
  EXPECT_EQ(written["sortOrder"].dump(), "3.0");
  EXPECT_EQ(eventFromJson(written).sortOrder(), 0.0);

  // These four keys besides sortOrder are enough for a valid event. The 9 is dropped, and the
  // missing keys are written with their defaults or as null.
  const Event minimal = eventFromJson(Json::parse(
      R"({"id":"e","title":"T","startDate":"2024-05-06","endDate":"2024-05-06","sortOrder":9})"));
  EXPECT_EQ(eventToJson(minimal).dump(),
            Json::parse(R"({"id":"e","title":"T","description":null,
              "startDate":"2024-05-06T00:00:00.000","endDate":"2024-05-06T00:00:00.000",
              "startTime":null,"endTime":null,"category":"personal","colorIndex":0,"reminder":null,
              "isAllDay":false,"recurrence":null,"isPinned":false,"pinnedWeekday":null,"tags":[],
              "sortOrder":0.0,"spaceId":null})")
                .dump());
}

TEST_F(WeekPlanRecordsTest, EventReaderRefusals) {
  // Types are matched strictly: 1.0 and "1" are not integers, and 0 is not a bool. A missing
  // required key counts as a type error, while a date that is text but cannot be parsed gives
  // Kind::format. An error inside a list names the element, as in tags[0].
  expectRefusals(eventFromJson, Json::parse(kFullEvent),
                 {
                     {"/id", std::nullopt, "id"},
                     {"/title", nullptr, "title"},
                     {"/startDate", std::nullopt, "startDate"},
                     {"/endDate", "06.05.2024", "endDate", Kind::format},
                     {"/pinnedWeekday", 1.0, "pinnedWeekday"},
                     {"/pinnedWeekday", "1", "pinnedWeekday"},
                     {"/isAllDay", 0, "isAllDay"},
                     {"/category", 1, "category"},
                     {"/tags", "team", "tags"},
                     {"/tags", Json::array({true}), "tags[0]"},
                     {"/startTime", 900, "startTime"},
                 });
  // Not read, so not checked either.
  Json odd = Json::parse(kFullEvent);
  odd["sortOrder"] = "first";
  EXPECT_NO_THROW(eventFromJson(odd));
}

TEST_F(WeekPlanRecordsTest, EventCopy) {
  const Event event = eventFromJson(Json::parse(kFullEvent));
  // An empty vector is a value, so it replaces the tags with an empty list; leaving the field out
  // would not say that.
  const Event moved = event.copyWith({
      .startDate = *DateTime::parse("2024-05-07T10:00:00"), .endDate = *DateTime::parse("2024-05-07T11:00:00"),
      .category = "home", .colorIndex = 5, .isPinned = false, .pinnedWeekday = 2,
      .tags = std::vector<std::string>{}, .sortOrder = 1.5, .spaceId = "s2",
  });
  // Only the copied fields are changed in the expected object, so title, description, times and
  // the rest must come through copyWith untouched.
  Json expected = Json::parse(kFullEvent);
  expected["startDate"] = "2024-05-07T10:00:00.000";
  expected["endDate"] = "2024-05-07T11:00:00.000";
  expected["category"] = "home";
  expected["colorIndex"] = 5;
  expected["isPinned"] = false;
  expected["pinnedWeekday"] = 2;
  expected["tags"] = Json::array();
  expected["sortOrder"] = 1.5;
  expected["spaceId"] = "s2";
  EXPECT_EQ(eventToJson(moved).dump(), expected.dump());

  // Unpinning does not clear the weekday: nullopt keeps the old 1, so pinnedWeekday can have a
  // value while isPinned is false.
  const Event unpinned = event.copyWith({.isPinned = false, .pinnedWeekday = std::nullopt, .spaceId = std::nullopt});
  EXPECT_EQ(unpinned.pinnedWeekday(), 1);
  EXPECT_EQ(unpinned.spaceId(), "s1");
}

TEST_F(WeekPlanRecordsTest, CategoryJsonCopyAndEquality) {
  const Json full = Json::parse(R"({"id":"work","name":"Arbeit","colorIndex":2})");
  const Category category = categoryFromJson(full);
  EXPECT_EQ(categoryToJson(category).dump(), full.dump());
  // A category without a colour index is valid and gets 0, but 2.0 is refused below because it is
  // not an integer.
  EXPECT_EQ(categoryFromJson(Json::parse(R"({"id":"c","name":"N"})")).colorIndex(), 0);
  expectRefusals(categoryFromJson, full,
                 {
                     {"/id", std::nullopt, "id"},
                     {"/name", nullptr, "name"},
                     {"/colorIndex", 2.0, "colorIndex"},
                 });

  const Category recoloured = category.copyWith({.colorIndex = 7});
  EXPECT_EQ(categoryToJson(recoloured).dump(), R"({"id":"work","name":"Arbeit","colorIndex":7})");
  // Equality does not look at the colour: 2 and 7 compare equal under the same id, while another
  // id with the same name and colour does not. To detect a recolouring, compare colorIndex or the
  // JSON.
  EXPECT_EQ(recoloured, category);
  EXPECT_NE(categoryFromJson(Json::parse(R"({"id":"home","name":"Arbeit","colorIndex":2})")), category);
}

}  // namespace
}  // namespace velmora
