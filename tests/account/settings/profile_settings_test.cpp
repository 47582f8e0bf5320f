// The settings holder over the real settings box of an open profile.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/account/settings/app_settings_notifier.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/settings_store.h"
#include "app/shortcuts/shortcut_binding.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

using Overrides = TextMap;

class ProfileSettingsTest : public testing::ProfileTest {
 protected:
  StateContainer container;
};

// Follows one binding through its whole way: decoded, stored for the open profile, and read back
// as the same text by a new SettingsStore, which knows nothing of the container.
TEST_F(ProfileSettingsTest, AShortcutChangeLandsInTheSettingsBoxAndFollowsTheProfile) {
  container.notifier(appSettingsProvider).setShortcut("global.search", *decodeBinding("ctrl+shift|458767|L|108"));
  const Overrides expected{{"global.search", "ctrl+shift|458767|L|108"}};
  EXPECT_EQ(SettingsStore{}.loadAppSettings().shortcutOverrides(), expected);

  openProfileStorage(kOtherProfile);
  // Opening another profile swaps the storage beneath the provider. The raised generation is what
  // tells it to load again, so each switch needs both steps.
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  EXPECT_TRUE(container.read(appSettingsProvider).shortcutOverrides().empty());

  // Back in the first profile the override must reappear, so the switch has neither deleted it nor
  // carried it over.
  openProfileStorage(kProfile);
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  EXPECT_EQ(container.read(appSettingsProvider).shortcutOverrides(), expected);
}

}  // namespace
}  // namespace velmora
