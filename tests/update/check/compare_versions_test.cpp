#include "app/update/check/compare_versions.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(CompareVersionsTest, ComparesNumberByNumberIgnoringBuildAndPreReleaseParts) {
  struct Case {
    std::string older;
    std::string newer;
  };
  const Case ordered[] = {
      {"1.9.9", "1.10.0"},  // numbers, not texts
      {"1.2", "1.2.1"},     // a missing position is 0
      {"1.x", "1.1"},       // a part that is no number is 0
      {"0.9.0+99", "1.0.0+1"},
      {"1.2.3-rc9", "1.2.4-beta"},
      {"", "0.0.1"},
      {"1.2.3", "18446744073709551615"},
  };
  for (const Case& c : ordered) {
    EXPECT_EQ(compareVersions(c.older, c.newer), -1) << c.older << " < " << c.newer;
    EXPECT_EQ(compareVersions(c.newer, c.older), 1) << c.newer << " > " << c.older;
  }

  const Case equal[] = {
      {"2", "2.0.0"}, {"1.2.3+45", "1.2.3"}, {"1.2.3-beta", "1.2.3"}, {"1.x", "1.0"},
      {"1.2.3-beta+7", "1.2.3"}, {"1.02", "1.2"}, {" 1", "0"}, {"1.2a", "1.0"},
  };
  for (const Case& c : equal) {
    EXPECT_EQ(compareVersions(c.older, c.newer), 0) << c.older << " == " << c.newer;
    EXPECT_EQ(compareVersions(c.newer, c.older), 0) << c.newer << " == " << c.older;
  }
}

}  // namespace
}  // namespace velmora
