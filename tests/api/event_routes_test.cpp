// New week-plan events through the local API.
#include <gtest/gtest.h>

#include "app/data/repositories/box_accessors.h"
#include "app/data/records/event.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::ApiAnswer;

// Posts week-plan events and reads them back from the events box, because the answer to a stored
// event holds just ok and the title. The tests cover how dates and optional fields are stored,
// which defaults apply and which bodies are refused. The fixture adds nothing to ApiTest beyond a
// suite name.
class EventRoutesTest : public testing::ApiTest {};

TEST_F(EventRoutesTest, AnEventIsStoredFromTheBodyAndOnlyItsTitleIsAnswered) {
  const ApiAnswer answer = client->post("/events", {{"title", "Review"},
                                                    {"date", "2026-03-04T10:30:00"},
                                                    {"startTime", "10:30"},
                                                    {"category", "work"},
                                                    {"colorIndex", -1.5},
                                                    {"isPinned", true},
                                                    {"pinnedWeekday", 3}});
  EXPECT_EQ(answer.text(), R"({"ok":true,"title":"Review"})");
  const std::vector<Event> events = eventsBox().values();
  ASSERT_EQ(events.size(), 1u);
  const Event& event = events[0];
  // The body has a single date, which serves as both start and end.
  EXPECT_EQ(event.startDate(), event.endDate());
  EXPECT_FALSE(event.startDate().isUtc());
  EXPECT_EQ(event.startDate().fields().hour, 10);  // the time stays in the value
  EXPECT_EQ(event.startTime(), "10:30");
  EXPECT_EQ(event.endTime(), std::nullopt);
  EXPECT_EQ(event.category(), "work");
  // Cut toward zero: -1.5 gives -1, not -2.
  EXPECT_EQ(event.colorIndex(), -1);
  EXPECT_TRUE(event.isPinned());
  EXPECT_EQ(event.pinnedWeekday(), 3);
  EXPECT_FALSE(event.isAllDay());
  EXPECT_EQ(event.spaceId(), "personal");
}

TEST_F(EventRoutesTest, ADateWithAZoneIsStoredAsTheLocalTimeItNames) {
  ASSERT_EQ(client->post("/events", {{"title", ""}, {"date", "2026-03-04T10:30:00Z"}}).status, 200);
  const Event event = eventsBox().values().at(0);
  EXPECT_EQ(event.title(), "");
  EXPECT_FALSE(event.startDate().isUtc());
  // The expected value is converted in the same way, so the test holds in whatever zone the
  // machine runs. At UTC+2, for example, the stored hour would be 12.
  EXPECT_EQ(event.startDate(), DateTime::parse("2026-03-04T10:30:00Z")->toLocal());
  // No category was sent, so this is the default.
  EXPECT_EQ(event.category(), "personal");
}

TEST_F(EventRoutesTest, MissingOrUnreadableDatesAreRefused) {
  struct Case {
    ordered_json body;
    std::string answer;
  };
  // The last date has the right form but names no real day; it must be refused and not rolled over
  // into March.
  for (const Case& c : std::vector<Case>{
           {{{"title", "t"}}, R"({"error":"title and date required"})"},
           {{{"date", "2026-03-04"}}, R"({"error":"title and date required"})"},
           {{{"title", "t"}, {"date", "04.03.2026"}}, R"({"error":"date must be ISO 8601"})"},
           {{{"title", "t"}, {"date", "2026-02-30"}}, R"({"error":"date must be ISO 8601"})"},
       }) {
    const ApiAnswer answer = client->post("/events", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(answer.text(), c.answer);
  }
  // A flag of the wrong type is a 500, not a 400 like the cases above.
  EXPECT_EQ(client->post("/events", {{"title", "t"}, {"date", "2026-03-04"}, {"isAllDay", "yes"}}).status, 500);
  // The role changes last, so that the earlier refusals are about the body and not the edit right.
  becomeViewer();
  EXPECT_EQ(client->post("/events", {{"title", "t"}, {"date", "2026-03-04"}}).status, 403);
  EXPECT_TRUE(eventsBox().values().empty());
}

}  // namespace
}  // namespace velmora
