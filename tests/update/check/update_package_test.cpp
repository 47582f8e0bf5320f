#include "app/update/check/update_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;

constexpr const char* kBase = "https://updates.velmora.example";
constexpr const char* kRejected = "Update-Paket mit fremder Adresse abgelehnt: ";

class UpdatePackageTest : public testing::TempDataFolderTest {
 protected:
  UpdatePackageTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
};

Json entry(Json url, Json size, Json signature) {
  return {{"url", std::move(url)}, {"groesse", std::move(size)}, {"ed25519", std::move(signature)}};
}

TEST_F(UpdatePackageTest, AHttpsAddressOnTheServiceHostGivesThePackage) {
  // The port may differ; the host may not.
  const Json parsed = Json::parse(R"({"url": "https://UPDATES.velmora.example:8443/p/Velmora-1.4.0.exe",
                                      "groesse": 1048576, "ed25519": "c2ln", "extra": true})");
  EXPECT_EQ(parseUpdatePackage(parsed, kBase),
            (UpdatePackage{"https://UPDATES.velmora.example:8443/p/Velmora-1.4.0.exe", 1048576, "c2ln"}));
  EXPECT_THAT(log(), Not(HasSubstr(kRejected)));
}

TEST_F(UpdatePackageTest, AnIncompleteEntryGivesNoneWithoutALogLine) {
  const std::string url = std::string(kBase) + "/p.exe";
  const Json cases[] = {
      entry(url, 0, "c2ln"),
      entry(url, -5, "c2ln"),
      Json::parse(R"({"url": "https://updates.velmora.example/p.exe", "groesse": 1.0, "ed25519": "c2ln"})"),
      entry(url, "5", "c2ln"),
      entry(url, nullptr, "c2ln"),
      entry(url, 5, ""),
      entry(url, 5, 7),
      {{"url", url}, {"groesse", 5}},
      entry("", 5, "c2ln"),
      entry(nullptr, 5, "c2ln"),
      Json::array({url, 5, "c2ln"}),
      nullptr,
  };
  for (const Json& value : cases) {
    EXPECT_EQ(parseUpdatePackage(value, kBase), std::nullopt) << value.dump();
  }
  EXPECT_THAT(log(), Not(HasSubstr(kRejected)));
}

TEST_F(UpdatePackageTest, AnAddressElsewhereOrWithoutHttpsIsRejectedWithItsReason) {
  constexpr const char* kWithoutHttps = "Update-Paket ohne https abgelehnt: ";
  const std::pair<std::string, const char*> cases[] = {
      {"http://updates.velmora.example/p.exe", kWithoutHttps},          // the service's host, not https
      {"ftp://updates.velmora.example/p.exe", kWithoutHttps},
      {"https://mirror.example/p.exe", kRejected},                      // another host
      {"http://mirror.example/p.exe", kRejected},
      {"https://updates.velmora.example.evil/p.exe", kRejected},        // a host that only begins like it
      {"updates.velmora.example/p.exe", kRejected},                     // no scheme, no host
      {"https://updates.velmora.example:99999/p.exe", kRejected},       // does not parse
  };
  for (const auto& [url, reason] : cases) {
    EXPECT_EQ(parseUpdatePackage(entry(url, 5, "c2ln"), kBase), std::nullopt) << url;
    EXPECT_THAT(log(), HasSubstr("  INFO  " + std::string(reason) + url + "\r\n"));
  }
}

}  // namespace
}  // namespace velmora
