/*
 * Tracks two made-up names and compares today's counts before and after; both names must start the
 * day uncounted for the exact numbers to hold.
 */
#include "app/update/usage/usage_counter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(UsageCounter, CountsEachNameForTheDay) {
  const auto before = usageCountsToday();
  trackUsage("test.usage_a");
  trackUsage("test.usage_a");
  trackUsage("test.usage_b");
  const auto after = usageCountsToday();
  EXPECT_EQ(after.at("test.usage_a"), 2);
  EXPECT_EQ(after.at("test.usage_b"), 1);
  EXPECT_EQ(after.size(), before.size() + 2);
}

}  // namespace
}  // namespace velmora
