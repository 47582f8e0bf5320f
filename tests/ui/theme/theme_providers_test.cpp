/*
 * Checks that the applied theme follows the settings of the opened profile for as long as the
 * subscription lives. A provider holds the profile's index, the overridden storage provider
 * watches it and hands out that profile's settings, and followApplicationTheme carries the result
 * to the application's theme. The test changes the index and reads the theme back through a window
 * and currentThemeData.
 */
#include "app/ui/theme/providers/theme_providers.h"

#include "app/ui/theme/application_theme.h"
#include "tests/ui/theme/theme_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace velmora {
namespace {

// Hands out the app settings of whichever profile is open.
class ProfileSettings : public AppSettingsStorage {
 public:
  // Each storage keeps its own copy, so saving changes neither the test's list nor another
  // storage.
  explicit ProfileSettings(AppSettings settings) : settings_(std::move(settings)) {}
  AppSettings loadAppSettings() override { return settings_; }
  void saveAppSettings(const AppSettings& settings) override { settings_ = settings; }

 private:
  AppSettings settings_;
};

inline const StateProvider<int> openedProfileProvider{[](Ref&) { return 0; }};

AppSettings settingsOf(const char* themeId, bool isDark, std::uint32_t accent,
                       std::optional<std::string> custom = std::nullopt) {
  return AppSettings({.isDark = isDark,
                      .accentColor = accent,
                      .themeId = std::string(themeId),
                      .customColors = std::move(custom)});
}

TEST(ThemeProvidersTest, TheApplicationFollowsTheSettingsOfEachOpenedProfile) {
  // Starting from another preset proves that the "dunkel" expected below comes from the
  // subscription.
  testing::useBundledTheme("hell");
  std::vector<AppSettings> profiles{
      AppSettings{},  // before any profile is open: the defaults
      settingsOf("nord", true, 0xFF22D3EE),
      settingsOf("eigenes", false, 0xFFD4D4D4, "4294967295,4293980400,4278190080"),
  };
  StateContainer container;
  container.override(appSettingsStorageProvider, [&](Ref& ref) -> std::shared_ptr<AppSettingsStorage> {
    // Watching the index, instead of reading it once, is what makes the storage rebuild when
    // another profile is set.
    return std::make_shared<ProfileSettings>(profiles.at(static_cast<std::size_t>(ref.watch(openedProfileProvider))));
  });
  QWidget window;
  window.show();

  Subscription theme = followApplicationTheme(container);
  EXPECT_EQ(paletteOf(&window).preset.id, "dunkel");
  EXPECT_EQ(paletteOf(&window).accent.rgba(), 0xFF8B5CF6);

  container.notifier(openedProfileProvider).set(1);
  EXPECT_EQ(paletteOf(&window).preset.id, "nord");
  EXPECT_EQ(currentThemeData().accent.rgba(), 0xFF22D3EE);
  EXPECT_EQ(window.palette().color(QPalette::Window).rgba(), presetPalette(std::string("nord"), true).page.rgba());

  container.notifier(openedProfileProvider).set(2);
  EXPECT_EQ(paletteOf(&window).preset.id, "eigenes");
  EXPECT_FALSE(paletteOf(&window).preset.isDark);
  EXPECT_EQ(currentThemeData().accent.rgba(), 0xFF4D4D4D);  // the neutral accent on a light palette

  // After cancelling, profile 1 would bring back "nord" if anything still listened; the theme
  // stays as it was.
  theme.cancel();
  container.notifier(openedProfileProvider).set(1);
  EXPECT_EQ(paletteOf(&window).preset.id, "eigenes");
}

}  // namespace
}  // namespace velmora
