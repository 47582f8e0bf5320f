/*
 * Checks how the data folder and the support folder are worked out from the environment.
 * VELMORA_DATA_DIR wins and is used as given, then an absolute XDG_DATA_HOME, then HOME, then the
 * working folder. Each case sets its variables through a ScopedEnvironment.
 */
#include "app/platform/data_folder.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_environment.h"

namespace velmora {
namespace {

using Env = std::optional<std::string>;

// In the three variables std::nullopt means unset, which is a different input from an empty string
// even where the result is the same.
struct DataFolderCase {
  const char* name;
  Env velmoraDataDir;
  Env xdgDataHome;
  Env home;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages.
void PrintTo(const DataFolderCase& c, std::ostream* out) { *out << c.name; }

class DataFolderResolution : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderResolution, FollowsTheOrderOfSources) {
  const DataFolderCase& c = GetParam();
  testing::ScopedEnvironment environment;
  // Sets all three variables in each case, so values from the machine's own environment cannot
  // decide the result.
  environment.set("VELMORA_DATA_DIR", c.velmoraDataDir);
  environment.set("XDG_DATA_HOME", c.xdgDataHome);
  environment.set("HOME", c.home);
  EXPECT_EQ(resolveDataFolder(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, DataFolderResolution,
    ::testing::Values(
        DataFolderCase{"ChosenFolderIsTakenAsItStands", "/srv/planner", "/x", "/home/a", "/srv/planner"},
        DataFolderCase{"EmptyChoiceIsIgnored", "", "/data/xdg", "/home/a", "/data/xdg/Velmora/data"},
        DataFolderCase{"XdgDataHome", std::nullopt, "/data/xdg", "/home/a", "/data/xdg/Velmora/data"},
        DataFolderCase{"RelativeXdgCountsAsUnset", std::nullopt, "rel/xdg", "/home/a",
                       "/home/a/.local/share/Velmora/data"},
        DataFolderCase{"EmptyXdgCountsAsUnset", std::nullopt, "", "/home/a",
                       "/home/a/.local/share/Velmora/data"},
        DataFolderCase{"EmptyHomeCountsAsUnset", std::nullopt, std::nullopt, "", "./Velmora/data"},
        DataFolderCase{"NothingSetGivesTheWorkingFolder", std::nullopt, std::nullopt, std::nullopt,
                       "./Velmora/data"}),
    [](const auto& info) { return std::string(info.param.name); });

// Caches live beside the default data folder, but inside a chosen one.
TEST(SupportFolder, IsTheDataFoldersParentUnlessTheDataFolderWasChosen) {
  testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", "/data/xdg");
  environment.set("VELMORA_DATA_DIR", std::nullopt);
  EXPECT_EQ(resolveSupportFolder(), "/data/xdg/Velmora");
  EXPECT_EQ(resolveDataFolder(), resolveSupportFolder() + "/data");
  // A chosen folder gets no "data" part, so both functions then give the same path.
  environment.set("VELMORA_DATA_DIR", "/srv/planner");
  EXPECT_EQ(resolveSupportFolder(), "/srv/planner");
}

}  // namespace
}  // namespace velmora
