/*
 * Checks which override may replace the service address set at build time, and what the log says
 * about it. A table first tries single values against the acceptance rule alone. A fixture with a
 * log file in a temporary folder then covers the choice between override and build setting, where
 * a refused value falls back and leaves a warning.
 */
#include "app/platform/service_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kBuildSetting = "https://velmora.example";

TEST(ServiceAddressOverrideTest, HttpsAnywhereHttpOnlyOnThisComputer) {
  struct Case {
    const char* value;
    bool accepted;
  };
  // The refused hosts are near misses of the loopback names: a longer domain that starts like one,
  // a neighbouring IPv6 address, a first number of 1270, a last number above 255.
  const Case cases[] = {
      {"https://service.example.org", true},
      {"HTTPS://Service.Example.org:8443/base", true},
      {"http://127.0.0.1:8765", true},
      {"http://127.4.5.6", true},
      {"http://localhost:3000", true},
      {"http://[::1]:8080", true},
      {"http://service.example.org", false},
      {"http://10.0.0.5:8765", false},
      {"http://127.0.0.1.example.org", false},
      {"http://127.0.0.1@evil.example", false},  // the host is the part after the credentials
      {"http://localhost.evil.example", false},
      {"http://[::2]", false},
      {"http://1270.0.0.1", false},
      {"http://127.0.0.256", false},
      {"ftp://127.0.0.1", false},
      {"127.0.0.1:8765", false},
      {"https://", false},
      {"https://exa mple.org", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(acceptedServiceAddressOverride(c.value).has_value(), c.accepted);
  }
}

class ServiceAddressChoiceTest : public testing::TempDataFolderTest {
 protected:
  // The base class is built first, so dataFolder exists by the time the log is opened in it.
  ServiceAddressChoiceTest() { openLogFile(dataFolder.path()); }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }
};

TEST_F(ServiceAddressChoiceTest, AnIgnoredValueKeepsTheBuildSettingWithAWarning) {
  EXPECT_EQ(chooseServiceBaseAddress(nullptr, kBuildSetting), kBuildSetting);
  EXPECT_EQ(chooseServiceBaseAddress("", kBuildSetting), kBuildSetting);
  EXPECT_EQ(chooseServiceBaseAddress("http://127.0.0.1:8765", kBuildSetting), "http://127.0.0.1:8765");
  // This must come before the refused value below, because the log keeps growing. A null or empty
  // override counts as not set and leaves no warning.
  EXPECT_THAT(log(), Not(HasSubstr("WARN")));

  EXPECT_EQ(chooseServiceBaseAddress("http://service.example.org", kBuildSetting), kBuildSetting);
  EXPECT_THAT(log(), HasSubstr("WARN  VELMORA_SERVICE_BASE_ADDRESS ignoriert"));
  EXPECT_THAT(log(), HasSubstr("http://service.example.org"));
}

}  // namespace
}  // namespace velmora
