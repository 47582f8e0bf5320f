// The recent colours kept in the open profile's ui_state box.
#include <gtest/gtest.h>

#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/store/box.h"
#include "app/ui/widgets/recent_colors.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

// Works on the profile storage of the base fixture instead of a fake, and looks at the stored
// value directly as well as through the provider.
class ProfileRecentColorsTest : public testing::ProfileTest {
 protected:
  // Asks for the box on each call, so it reads whichever profile is open at that moment.
  store::Value storedColors() { return uiStateBox()->getValue(store::Key("recentColors")); }
  void openOtherProfile() {
    openProfileStorage(kOtherProfile);
    // Opening the storage doesn't by itself tell the container; the raised generation makes the
    // provider turn to the new box.
    container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  }
  StateContainer container;
};

TEST_F(ProfileRecentColorsTest, PushesAreWrittenAsAnIntegerListAndReadBack) {
  container.notifier(recentColorsProvider).pushRecentColor(0xFFF59E0B);
  container.notifier(recentColorsProvider).pushRecentColor(0xFF3B82F6);
  // Newest first, the same order the provider gives.
  EXPECT_EQ(storedColors(), store::Value(store::IntegerList{0xFF3B82F6, 0xFFF59E0B}));

  StateContainer later;  // a new run reads what the profile holds
  EXPECT_EQ(later.read(recentColorsProvider), (std::vector<std::int64_t>{0xFF3B82F6, 0xFFF59E0B}));
}

TEST_F(ProfileRecentColorsTest, AfterAProfileSwitchTheListIsTheNewProfilesAndTheOldBoxIsLeftAlone) {
  container.notifier(recentColorsProvider).pushRecentColor(0xFFF59E0B);
  openOtherProfile();
  EXPECT_TRUE(container.read(recentColorsProvider).empty());
  container.notifier(recentColorsProvider).pushRecentColor(0xFF22D3EE);
  EXPECT_EQ(storedColors(), store::Value(store::IntegerList{0xFF22D3EE}));

  // The generation isn't raised here, since only the box is read from now on.
  openProfileStorage(kProfile);
  EXPECT_EQ(storedColors(), store::Value(store::IntegerList{0xFFF59E0B}));
}

TEST_F(ProfileRecentColorsTest, NoProfileOpenGivesAnEmptyListAndWritesNothing) {
  closeProfileStorage();
  container.notifier(recentColorsProvider).pushRecentColor(0xFFF59E0B);
  // The push still shows in the container's list for this run, though no box is there to keep it.
  EXPECT_EQ(container.read(recentColorsProvider), std::vector<std::int64_t>{0xFFF59E0B});
  openProfileStorage(kProfile);
  // The profile opened afterwards has no such key, so the colour wasn't saved up for it.
  EXPECT_TRUE(storedColors().isNull());
}

}  // namespace
}  // namespace velmora
