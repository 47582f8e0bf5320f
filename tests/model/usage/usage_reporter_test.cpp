// The usage reporter against a local usage service, on a clock that the tests set.
#include "app/model/usage/usage_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>

#include "app/platform/log_file.h"
#include "app/model/usage/usage_counter.h"
#include "app/model/usage/usage_day_key.h"
#include "tests/fakes/fake_usage_server.h"
#include "tests/fakes/scoped_usage_reporter.h"
#include "tests/support/temp_data_folder.h"
#include "tests/weekplan/support/week_plan_fixtures.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::FakeUsageServer;

DateTime at(int day, int hour, int minute = 0) {
  return DateTime::local({.year = 2026, .month = 3, .day = day, .hour = hour, .minute = minute});
}

// Gives each test a reporter with a clock it can set, a local server and a log file in a temporary
// folder. The clock callback reads the member now on each call, so assigning to now moves time for
// a reporter that already exists.
class UsageReporterTest : public testing::TempDataFolderTest {
 protected:
  UsageReporterTest() { openLogFile(dataFolder.path()); }

  std::unique_ptr<UsageReporter> reporterAt(const std::string& address,
                                            std::chrono::milliseconds timeout = 10s) {
    // The reporter gets the service's base address and adds the last path segment itself; requests
    // arrive at /sync/usage.
    return std::make_unique<UsageReporter>(address + "/sync", [this] { return now; }, timeout);
  }
  void record(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) reporter->recordUsage(name);
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
  // Needs at least one request to have arrived, as back() on an empty list is undefined; wait for
  // the request first.
  std::string lastBody() const { return server.requests().back().body; }

  // The order of these members matters: the reporter is built from the server's address, so the
  // server must exist before it, and in destruction the reporter goes first.
  DateTime now = at(14, 10);
  FakeUsageServer server;
  std::unique_ptr<UsageReporter> reporter = reporterAt(server.address());
};

// The day is fixed by the first count, not by the upload. An accepted upload empties the counts
// and stamps lastSent with the clock, here 10:30, but leaves the day as it was. The JSON lists the
// names in the order of their first count, not by alphabet.
TEST_F(UsageReporterTest, TheFirstCountSetsTheDayAndTheUploadSendsTheCountsInTheirOrder) {
  record({"action.node_create", "action.export", "action.node_create"});
  EXPECT_EQ(reporter->day(), "2026-03-14");
  EXPECT_EQ(reporter->lastSent(), std::nullopt);

  now = at(14, 10, 30);
  QCoro::waitFor(reporter->sendUsageCounts());

  ASSERT_EQ(server.requests().size(), 1u);  // the counts before it sent nothing
  const FakeUsageServer::Request& request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/sync/usage");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.header("authorization"), std::nullopt);
  EXPECT_EQ(request.body, R"({"day":"2026-03-14","events":{"action.node_create":2,"action.export":1}})");
  EXPECT_THAT(reporter->counts(), IsEmpty());
  EXPECT_EQ(reporter->day(), "2026-03-14");
  EXPECT_EQ(reporter->lastSent(), now);
}

// The key follows the local calendar, not UTC: 12:00 UTC on 14 March is 01:00 on the 15th in
// Auckland. Month and day are padded to two digits but the year is not, so the year 987 stays
// "987". The zone is set before the cases are built because DateTime::local depends on it.
TEST_F(UsageReporterTest, TheDayKeyIsTheLocalDateWithATwoDigitMonthAndDay) {
  const testing::LocalZone zone("Pacific/Auckland");  // 13 hours ahead of UTC in March
  struct Case {
    DateTime instant;
    std::string key;
  };
  const Case cases[] = {
      {DateTime::local({.year = 2026, .month = 3, .day = 4, .hour = 0}), "2026-03-04"},
      {DateTime::local({.year = 2026, .month = 12, .day = 25, .hour = 23, .minute = 59}), "2026-12-25"},
      {DateTime::local({.year = 987, .month = 10, .day = 9, .hour = 12}), "987-10-09"},
      {DateTime::utc({.year = 2026, .month = 3, .day = 14, .hour = 12}), "2026-03-15"},
  };
  for (const Case& c : cases) EXPECT_EQ(usageDayKey(c.instant), c.key) << c.instant.toIsoString();
}

// An accepted upload takes away just the numbers it carried. Export stands at 2 when the upload
// starts and at 3 when it is accepted, so 1 stays; card_create drops to 0 and disappears;
// screen.week was not in the upload and keeps both of its counts, which now belong to the 15th.
TEST_F(UsageReporterTest, TheFirstCountOfANewDayUploadsTheOldDayAndCountsMadeMeanwhileStay) {
  record({"action.export", "action.export", "action.card_create"});
  server.holdAnswers();

  now = at(15, 0, 5);
  record({"screen.week"});  // starts the upload of the 14th without itself
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(lastBody(), R"({"day":"2026-03-14","events":{"action.export":2,"action.card_create":1}})");
  EXPECT_EQ(reporter->day(), "2026-03-14");  // only an accepted upload moves the day on

  // Counted while the upload is under way: no second upload carries the same counts.
  record({"action.export", "screen.week"});
  EXPECT_FALSE(server.waitForRequests(2, 300));

  server.releaseHeld(200);
  // Waiting this way keeps the event loop running, which the answer needs in order to reach the
  // reporter.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reporter->day() == "2026-03-15"; }, 5000));
  EXPECT_THAT(reporter->counts(), ElementsAre(UsageCount{"action.export", 1}, UsageCount{"screen.week", 2}));
  EXPECT_EQ(reporter->lastSent(), now);
  EXPECT_EQ(server.requests().size(), 1u);
}

// With no counts left from the old day there is nothing to upload, so the first count of the new
// day moves the day on at once. Otherwise these two counts would be sent under the 14th.
TEST_F(UsageReporterTest, ANewDayAfterEverythingWasAcceptedStartsWithoutAnUpload) {
  record({"action.export"});
  QCoro::waitFor(reporter->sendUsageCounts());

  now = at(15, 9);
  record({"action.card_create", "action.card_create"});
  EXPECT_EQ(reporter->day(), "2026-03-15");  // the counts of the 15th are not the 14th's
  EXPECT_FALSE(server.waitForRequests(2, 300));
  QCoro::waitFor(reporter->sendUsageCounts());
  EXPECT_EQ(lastBody(), R"({"day":"2026-03-15","events":{"action.card_create":2}})");
}

// Whatever goes wrong, the counts stay for a later try and the log says why. A success status
// alone is not enough: 204 is treated as refused just like 500.
TEST_F(UsageReporterTest, AnUploadThatIsNotAcceptedKeepsCountsDayAndLastSent) {
  struct Case {
    const char* what;
    std::function<std::string()> serviceAddress;  // sets the service up
    std::chrono::milliseconds timeout;
    std::string logLine;
  };
  const Case cases[] = {
      {"refused with 500",
       [&] {
         server.answerWith(500);
         return server.address();
       },
       10s, "  INFO  Nutzungszahlen abgelehnt: 500\r\n"},
      {"answered with 204",
       [&] {
         server.answerWith(204);
         return server.address();
       },
       10s, "  INFO  Nutzungszahlen abgelehnt: 204\r\n"},
      {"not reachable", [] { return testing::refusingAddress(); }, 10s,
       "  INFO  Nutzungszahlen nicht geschickt: Connection refused\r\n"},
      {"no answer in time",
       [&] {
         server.holdAnswers();
         return server.address();
       },
       200ms, "  INFO  Nutzungszahlen nicht geschickt: no answer within 200 ms\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the service up first, then replaces the reporter, so that every case starts with no
    // counts and no lastSent. The log file is shared by the cases, but each expects a line of its
    // own.
    reporter = reporterAt(c.serviceAddress(), c.timeout);
    record({"action.export"});

    QCoro::waitFor(reporter->sendUsageCounts());

    EXPECT_THAT(log(), HasSubstr(c.logLine));
    EXPECT_THAT(reporter->counts(), ElementsAre(UsageCount{"action.export", 1}));
    EXPECT_EQ(reporter->day(), "2026-03-14");
    EXPECT_EQ(reporter->lastSent(), std::nullopt);
  }
}

// A refusal leaves lastSent unset, so the next tick is due again after 15 minutes instead of four
// hours. The second body equals the first because nothing was taken from the counts.
TEST_F(UsageReporterTest, ARefusedUploadGoesOutOnTheNextTick) {
  record({"action.export"});
  server.answerWith(500);
  QCoro::waitFor(reporter->sendUsageIfDue());  // never accepted yet, so it is due

  server.answerWith(200);
  now = at(14, 10, 15);
  QCoro::waitFor(reporter->sendUsageIfDue());

  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].body, server.requests()[1].body);
  EXPECT_THAT(reporter->counts(), IsEmpty());
  EXPECT_EQ(reporter->lastSent(), now);
}

// The limit is inclusive: after 3 hours 59 minutes the tick sends nothing, after exactly four
// hours it sends. The interval runs from the last accepted upload.
TEST_F(UsageReporterTest, TheTickSendsOnlyFourHoursAfterTheLastAcceptedUpload) {
  record({"action.export"});
  QCoro::waitFor(reporter->sendUsageCounts());
  const DateTime sent = now;
  record({"action.card_create"});

  // Dividing one duration by another gives a plain number, here the 239 minutes as 14,340,000,000
  // microseconds.
  now = DateTime::fromMicrosecondsSinceEpoch(sent.microsecondsSinceEpoch() + (4h - 1min) / 1us);
  QCoro::waitFor(reporter->sendUsageIfDue());
  EXPECT_EQ(server.requests().size(), 1u);

  now = DateTime::fromMicrosecondsSinceEpoch(sent.microsecondsSinceEpoch() + 4h / 1us);
  QCoro::waitFor(reporter->sendUsageIfDue());
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(lastBody(), R"({"day":"2026-03-14","events":{"action.card_create":1}})");

  // Nothing counted: no request, however long ago the last one was.
  now = at(20, 9);
  // Both ways of sending must skip an empty map, the tick as well as the direct call.
  QCoro::waitFor(reporter->sendUsageIfDue());
  QCoro::waitFor(reporter->sendUsageCounts());
  EXPECT_EQ(server.requests().size(), 2u);
}

// The limit applies to distinct names, not to counts. With name.0 to name.63 the map is full, so
// name.late is dropped while name.5 goes up to 2 and keeps its place at index 5.
TEST_F(UsageReporterTest, AFullMapDropsNewNamesButStillCountsKnownOnes) {
  for (std::size_t i = 0; i < UsageReporter::kMaxNames; ++i) {
    reporter->recordUsage("name." + std::to_string(i));
  }
  record({"name.late", "name.5"});

  ASSERT_EQ(reporter->counts().size(), 64u);
  EXPECT_EQ(reporter->counts()[5], (UsageCount{"name.5", 2}));
  EXPECT_EQ(reporter->counts().back(), (UsageCount{"name.63", 1}));
}

// The exit-request handler works on the container's reporter.
class UsageExitTest : public UsageReporterTest {
 protected:
  StateContainer container;
  // Installs a second reporter, on the same server and the same clock as the fixture's own. The
  // exit handler finds this one through the container, so these tests count on global and not on
  // reporter. The container must be declared before it.
  testing::ScopedUsageReporter installed{container, server.address() + "/sync", [this] { return now; }};
  UsageReporter& global = installed.reporter();
  // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
  std::optional<bool> answer;
  std::function<void(bool)> answerInto = [this](bool mayExit) { answer = mayExit; };
};

// The answer must come within the call itself, as no event loop runs before the check. This holds
// both for a reporter without counts and for a container without a reporter.
TEST_F(UsageExitTest, WithNothingToSendTheExitIsAllowedAtOnce) {
  flushUsageOnExit(container, answerInto);
  EXPECT_EQ(answer, true);

  answer.reset();
  StateContainer without;
  flushUsageOnExit(without, answerInto);
  EXPECT_EQ(answer, true);
  EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(UsageExitTest, TheExitWaitsForTheUploadAndGoesOnWhateverItsOutcome) {
  global.recordUsage("action.export");
  server.holdAnswers();
  flushUsageOnExit(container, answerInto);
  ASSERT_TRUE(server.waitForRequests(1));
  // Gives the event loop time to deliver a premature answer, so that the check below means
  // something.
  QTest::qWait(50);
  EXPECT_EQ(answer, std::nullopt);

  server.releaseHeld(500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  // A refused upload still lets the program exit; the count merely stays in the reporter.
  EXPECT_EQ(answer, true);
  EXPECT_THAT(global.counts(), ElementsAre(UsageCount{"action.export", 1}));
}

// Two uploads never overlap, even on exit. The exit first waits for the 14th to be accepted, which
// moves the day to the 15th, and only then sends the two card_create counts under the new day. The
// clock stands still meanwhile, so the whole budget is left for the second upload.
TEST_F(UsageExitTest, AnExitDuringAnUploadWaitsForItThenSendsWhatIsLeft) {
  global.recordUsage("action.export");
  server.holdAnswers();
  now = at(15, 8);
  global.recordUsage("action.card_create");  // the upload of the 14th starts
  ASSERT_TRUE(server.waitForRequests(1));
  global.recordUsage("action.card_create");

  flushUsageOnExit(container, answerInto);
  EXPECT_FALSE(server.waitForRequests(2, 150));  // not while the first upload runs
  EXPECT_EQ(answer, std::nullopt);

  server.releaseHeld(200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].body, R"({"day":"2026-03-14","events":{"action.export":1}})");
  EXPECT_EQ(server.requests()[1].body, R"({"day":"2026-03-15","events":{"action.card_create":2}})");
  EXPECT_THAT(global.counts(), IsEmpty());
}

// The exit waits one budget in all, counted from the exit request: what the upload under way
// leaves of it goes to the upload of the rest, and once it is used up the rest stays counted.
TEST_F(UsageExitTest, TheWholeExitHasOneDeadline) {
  struct Case {
    std::chrono::milliseconds firstUploadEndsAfter;
    std::size_t requests;
    std::vector<UsageCount> counted;
  };
  // The cases below are worked out for this budget: an upload that ends after 300 ms leaves 200 ms
  // for the rest, while one that ends after 500 ms or 11 s leaves nothing, so there is no second
  // request.
  static_assert(UsageReporter::kExitBudget == 500ms);
  const Case cases[] = {
      {300ms, 2, {}},
      {500ms, 1, {{"action.card_create", 1}}},
      {11s, 1, {{"action.card_create", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstUploadEndsAfter.count());
    FakeUsageServer service;
    StateContainer caseContainer;
    testing::ScopedUsageReporter scoped{caseContainer, service.address() + "/sync", [this] { return now; }};
    UsageReporter& reporter = scoped.reporter();
    // Sets the clock back, since the case before moved it forward.
    now = at(14, 10);
    reporter.recordUsage("action.export");
    service.holdAnswers();
    // The task is dropped on purpose instead of awaited: the upload has to be still under way when
    // the exit request comes.
    static_cast<void>(reporter.sendUsageCounts());
    ASSERT_TRUE(service.waitForRequests(1));
    reporter.recordUsage("action.card_create");

    answer.reset();
    // Must come before the clock moves, because the budget counts from the exit request. The step
    // below then makes the first upload appear to take 300 ms or more without real waiting.
    flushUsageOnExit(caseContainer, answerInto);
    now = DateTime::fromMicrosecondsSinceEpoch(
        now.microsecondsSinceEpoch() + c.firstUploadEndsAfter.count() * 1'000, false);
    service.releaseHeld(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    EXPECT_EQ(service.requests().size(), c.requests);
    EXPECT_EQ(reporter.counts(), c.counted);
  }
}

// A service that takes the request and never answers holds the exit for the budget only, not
// for the ten seconds an ordinary upload waits.
TEST_F(UsageExitTest, AServiceThatNeverAnswersHoldsTheExitOnlyForTheBudget) {
  global.recordUsage("action.export");
  server.holdAnswers();
  flushUsageOnExit(container, answerInto);
  ASSERT_TRUE(server.waitForRequests(1));
  // The 3 seconds lie between the budget of 500 ms and the ordinary ten seconds, so passing shows
  // which of the two limits ended the wait. The test clock does not move here; real time ends it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000)) << "the exit still waits for the service";
  EXPECT_EQ(answer, true);
  EXPECT_THAT(global.counts(), ElementsAre(UsageCount{"action.export", 1}));
  // Leaves out the number of milliseconds, which depends on how much of the budget was left.
  EXPECT_THAT(log(), HasSubstr("Nutzungszahlen nicht geschickt: no answer within"));
  server.releaseHeld(200);
}

}  // namespace
}  // namespace velmora
