// The version check against a local update service.
#include "app/update/check/version_check_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoroTask>

#include "app/platform/log_file.h"
#include "tests/fakes/fake_update_service.h"
#include "tests/fakes/fake_usage_server.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FakeUpdateService;

constexpr const char* kFailed = "Versionspruefung fehlgeschlagen: ";

class VersionCheckClientTest : public testing::TempDataFolderTest {
 protected:
  VersionCheckClientTest() { openLogFile(dataFolder.path()); }

  std::optional<VersionCheckResult> check(const std::string& base, std::chrono::milliseconds limit = 5s) {
    VersionCheckClient client(base, [] { return std::string("1.2.0"); }, limit);
    return QCoro::waitFor(fetchVersionInfo(client));
  }
  std::optional<VersionCheckResult> answered(int status, QByteArray body,
                                             FakeUpdateService::Delivery delivery = FakeUpdateService::Delivery::whole,
                                             std::chrono::milliseconds limit = 5s) {
    service.answerVersion(status, std::move(body), delivery);
    return check(service.address(), limit);
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

  FakeUpdateService service;
};

TEST_F(VersionCheckClientTest, ANewerVersionGivesAnOfferWithItsPagesPackageAndMinimum) {
  const std::string packageUrl = "https://127.0.0.1/files/Velmora-1.3.0.exe";
  const auto result = answered(200, QByteArray::fromStdString(R"({
      "latest": {"windows": "1.3.0", "linux": "9.9.9"},
      "download": "https://velmora.example/get", "notes": "https://velmora.example/new",
      "paket": {"windows": {"url": ")" + packageUrl + R"(", "groesse": 4096, "ed25519": "c2ln"}},
      "minimum": {"version": "1.2.5", "ablauf": "2026-07-01"}, "unknown": [1]})"));

  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (VersionCheckResult{
                         "1.2.0", "1.3.0",
                         UpdateOffer{"1.3.0", "https://velmora.example/get", "https://velmora.example/new",
                                     UpdatePackage{packageUrl, 4096, "c2ln"}},
                         MinimumVersion{"1.2.5", QDate(2026, 7, 1)}}));
  ASSERT_EQ(service.requests().size(), 1u);
  const FakeUpdateService::Request& request = service.requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/api/version.php");
  for (const auto& [name, value] : request.headers) {
    EXPECT_THAT(name, Not(::testing::AnyOf("authorization", "content-type", "cookie"))) << value;
  }
  EXPECT_THAT(log(), Not(HasSubstr(kFailed)));
}

TEST_F(VersionCheckClientTest, AnOfferWithoutPagesOrPackageUsesTheDefaultPages) {
  const auto result = answered(200, R"({"latest": {"windows": "1.2.1"}, "paket": {"linux": {}}})");
  ASSERT_TRUE(result && result->offer);
  EXPECT_EQ(*result->offer, (UpdateOffer{"1.2.1", service.address() + "/downloads.php",
                                         service.address() + "/changelog.php", std::nullopt}));
  EXPECT_EQ(result->minimum, std::nullopt);
}

TEST_F(VersionCheckClientTest, WithoutANewerVersionThereIsNoOfferAndTheOfferKeysAreNotRead) {
  // Keys of the wrong kind that only an offer reads do not break the answer.
  const auto same = answered(200, R"({"latest": {"windows": "1.2.0+3"}, "download": 7, "paket": "x",
                                      "minimum": {"version": "1.2.0", "ablauf": "2026-07-01"}})");
  ASSERT_TRUE(same);
  EXPECT_EQ(same->latest, "1.2.0+3");
  EXPECT_EQ(same->offer, std::nullopt);
  EXPECT_EQ(same->minimum, (MinimumVersion{"1.2.0", QDate(2026, 7, 1)}));

  const auto withoutLatest = answered(200, R"({"minimum": {"version": "1.3.0", "ablauf": "2026-07-01"}})");
  ASSERT_TRUE(withoutLatest);
  EXPECT_EQ(*withoutLatest, (VersionCheckResult{"1.2.0", std::nullopt, std::nullopt,
                                                MinimumVersion{"1.3.0", QDate(2026, 7, 1)}}));

  for (const char* latest : {R"({"windows": ""})", R"({"windows": 2})", R"({})", "null"}) {
    const auto result = answered(200, QByteArray(R"({"latest": )") + latest + "}");
    ASSERT_TRUE(result) << latest;
    EXPECT_EQ(result->latest, std::nullopt) << latest;
  }
  EXPECT_THAT(log(), Not(HasSubstr(kFailed)));
}

TEST_F(VersionCheckClientTest, APackageAddressWithoutHttpsGivesAnOfferWithoutPackage) {
  const auto result = answered(200, R"({"latest": {"windows": "2.0"},
      "paket": {"windows": {"url": "http://127.0.0.1/p.exe", "groesse": 5, "ed25519": "c2ln"}}})");
  ASSERT_TRUE(result && result->offer);
  EXPECT_EQ(result->offer->package, std::nullopt);
  EXPECT_THAT(log(), HasSubstr("Update-Paket ohne https abgelehnt: http://127.0.0.1/p.exe\r\n"));
}

TEST_F(VersionCheckClientTest, ARefusalOrAnAnswerThatIsNoObjectGivesNoneWithoutALogLine) {
  struct Case {
    int status;
    QByteArray body;
  };
  const Case cases[] = {
      {500, R"({"latest": {"windows": "9.0"}})"},
      {404, ""},
      {204, ""},
      {301, ""},
      {200, "[]"},
      {200, "\"1.3.0\""},
      {200, "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answered(c.status, c.body), std::nullopt) << c.status << " " << c.body.toStdString();
  }
  EXPECT_THAT(log(), Not(HasSubstr(kFailed)));
}

TEST_F(VersionCheckClientTest, EveryOtherFailureGivesNoneAndTheFailureLine) {
  struct Case {
    QByteArray body;
    std::string error;
  };
  const Case cases[] = {
      {"{\"latest\": ", "parse error"},
      {"<html>", "parse error"},
      {R"({"latest": "1.3.0"})", R"("latest" is not an object)"},
      {R"({"latest": {"windows": "1.3.0"}, "paket": []})", R"("paket" is not an object)"},
      {R"({"latest": {"windows": "1.3.0"}, "download": 7})", "download"},
      {R"({"latest": {"windows": "1.3.0"}, "notes": {}})", "notes"},
  };
  for (const Case& c : cases) {
    const std::string before = log();
    EXPECT_EQ(answered(200, c.body), std::nullopt) << c.body.toStdString();
    const std::string lines = log().substr(before.size());
    EXPECT_THAT(lines, HasSubstr("  INFO  " + std::string(kFailed))) << c.body.toStdString();
    EXPECT_THAT(lines, HasSubstr(c.error)) << c.body.toStdString();
  }

  EXPECT_EQ(check(testing::refusingAddress()), std::nullopt);
  EXPECT_THAT(log(), HasSubstr(std::string(kFailed) + "Connection refused\r\n"));
}

TEST_F(VersionCheckClientTest, TheTimeLimitCoversTheWholeAnswer) {
  // Held without a word, or with the head sent and the body held back: both are too late.
  for (const auto delivery : {FakeUpdateService::Delivery::nothing, FakeUpdateService::Delivery::headOnly}) {
    const std::string before = log();
    EXPECT_EQ(answered(200, R"({"latest": {"windows": "1.3.0"}})", delivery, 300ms), std::nullopt);
    EXPECT_THAT(log().substr(before.size()),
                HasSubstr("  INFO  " + std::string(kFailed) + "no complete answer within 300 ms\r\n"));
  }
}

// A service that streams without end is cut at the size cap, or at the time limit when it
// streams slowly, and leaves one short line, not its body, in the log.
TEST_F(VersionCheckClientTest, AnEndlessBodyIsCutAtItsCapOrItsTimeLimit) {
  struct Case {
    const char* name;
    QByteArray piece;
    std::chrono::milliseconds limit;
    const char* failure;
  };
  const Case cases[] = {
      {"fast", QByteArray(64 * 1024, '7'), 20s, "answer larger than 1048576 bytes"},
      {"slow", QByteArray(16, '7'), 400ms, "no complete answer within 400 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = log();
    EXPECT_EQ(answered(200, c.piece, FakeUpdateService::Delivery::endless, c.limit), std::nullopt);
    const std::string lines = log().substr(before.size());
    EXPECT_THAT(lines, HasSubstr("  INFO  " + std::string(kFailed) + c.failure + "\r\n"));
    EXPECT_LT(lines.size(), 200u) << "one short line";
  }
  EXPECT_LT(service.streamedBytes(), 64 * 1024 * 1024) << "the client stopped reading long before";
}

}  // namespace
}  // namespace velmora
