// The settings holder over the real settings box of an open profile.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/model/settings/app_settings_notifier.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/repositories/settings_store.h"
#include "app/model/shortcuts/shortcut_binding.h"
#include "app/theme/theme_preset.h"
#include "tests/data/repositories/profile_test.h"

namespace velmora {
namespace {

using Overrides = TextMap;

class ProfileSettingsTest : public testing::ProfileTest {
 protected:
  StateContainer container;
};

TEST_F(ProfileSettingsTest, AShortcutChangeLandsInTheSettingsBoxAndFollowsTheProfile) {
  container.notifier(appSettingsProvider).setShortcut("global.search", *decodeBinding("ctrl+shift|458767|L|108"));
  const Overrides expected{{"global.search", "ctrl+shift|458767|L|108"}};
  EXPECT_EQ(SettingsStore{}.loadAppSettings().shortcutOverrides(), expected);

  openProfileStorage(kOtherProfile);
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  EXPECT_TRUE(container.read(appSettingsProvider).shortcutOverrides().empty());

  openProfileStorage(kProfile);
  container.notifier(storageGenerationProvider).update([](int g) { return g + 1; });
  EXPECT_EQ(container.read(appSettingsProvider).shortcutOverrides(), expected);
}

TEST_F(ProfileSettingsTest, SavedCustomColorsAreStoredWithTheDarkFlagOfTheirLuminance) {
  AppSettingsNotifier& holder = container.notifier(appSettingsProvider);
  holder.saveCustomColors(QColor(0x0A, 0x0A, 0x0A), QColor(0x1F, 0x1F, 0x1F), QColor(0xF2, 0xF2, 0xF2));
  AppSettings stored = SettingsStore{}.loadAppSettings();
  EXPECT_EQ(stored.customColors(), "4278848010,4280229663,4294111986");
  EXPECT_EQ(stored.themeId(), "eigenes");
  EXPECT_TRUE(stored.isDark());

  // Text darker than its page: a light theme, still the custom one.
  holder.saveCustomColors(QColor(0xFA, 0xF7, 0xF0), QColor(0xFF, 0xFF, 0xFF), QColor(0x20, 0x20, 0x20));
  stored = SettingsStore{}.loadAppSettings();
  EXPECT_EQ(stored.themeId(), "eigenes");
  EXPECT_FALSE(stored.isDark());
  const std::string lightColors = *stored.customColors();

  // A built-in preset takes over the theme and its dark flag, and leaves the colours for later.
  holder.setTheme(presetPalette("nord", true));
  stored = SettingsStore{}.loadAppSettings();
  EXPECT_EQ(stored.themeId(), "nord");
  EXPECT_TRUE(stored.isDark());
  EXPECT_EQ(stored.customColors(), lightColors);

  // Choosing the custom palette again selects it with its own flag.
  holder.setTheme(*parseCustomPalette(lightColors));
  stored = SettingsStore{}.loadAppSettings();
  EXPECT_EQ(stored.themeId(), "eigenes");
  EXPECT_FALSE(stored.isDark());

  holder.setAccentColor(0xFF10B981);
  EXPECT_EQ(SettingsStore{}.loadAppSettings().accentColor(), 0xFF10B981);
  EXPECT_EQ(container.read(appSettingsProvider).accentColor(), 0xFF10B981);
  EXPECT_EQ(SettingsStore{}.loadAppSettings().customColors(), lightColors);
}

}  // namespace
}  // namespace velmora
