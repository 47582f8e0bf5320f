// The container's side of the usage counts: trackUsage and the screen views.
#include "app/model/usage/usage_counter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/usage/screen_usage.h"
#include "app/model/usage/usage_reporter.h"
#include "tests/fakes/scoped_usage_reporter.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counting needs a reporter installed in the container; without one the call does nothing.
// Repeated names add up in one entry, which keeps the place of its first count: export,
// node_create, export gives export 2, then node_create 1.
TEST(UsageCounter, CountsOnlyInAContainerWithAReporter) {
  StateContainer without;
  trackUsage(without, "action.export");  // must neither fail nor keep the count for later
  EXPECT_EQ(usageReporter(without), nullptr);

  StateContainer container;
  testing::ScopedUsageReporter usage(container);
  EXPECT_EQ(usageReporter(container), &usage.reporter());
  trackUsage(container, "action.export");
  trackUsage(container, "action.node_create");
  trackUsage(container, "action.export");
  EXPECT_THAT(usage.reporter().counts(),
              ElementsAre(UsageCount{"action.export", 2}, UsageCount{"action.node_create", 1}));
}

// The route must match exactly: a trailing slash, another case, an empty name or no name at all
// counts nothing. The counted name is not derived from the route, as "/home" counts as
// "screen.week".
TEST(UsageCounter, ScreenViewsCountOnlyTheFourPagesOfTheShell) {
  struct Case {
    std::optional<std::string> route;
    std::optional<std::string> counted;
  };
  const Case cases[] = {
      {"/home", "screen.week"},
      {"/tasks", "screen.boards"},
      {"/brainstorm", "screen.brainstorm"},
      {"/settings", "screen.settings"},
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"/home/", std::nullopt},
      {"/Tasks", std::nullopt},
      {"/auth", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route.value_or("(no name)"));
    // A fresh container and reporter for each route, so that a count from an earlier case cannot
    // satisfy or spoil a later one. The reporter is declared second and therefore goes away before
    // its container.
    StateContainer container;
    testing::ScopedUsageReporter usage(container);
    countScreenView(container, c.route);
    if (c.counted) {
      EXPECT_THAT(usage.reporter().counts(), ElementsAre(UsageCount{*c.counted, 1}));
    } else {
      EXPECT_THAT(usage.reporter().counts(), IsEmpty());
    }
  }
}

}  // namespace
}  // namespace velmora
