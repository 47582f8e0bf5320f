// A theme change moves the application's colours over to the new theme instead of jumping.
#include "app/shell/frame/views/theme_transition.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/theme/color_rules.h"
#include "app/theme/theme_preset.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {
namespace {

// The test sets this in place of a user's choice; paletteProvider is overridden to watch it, so a
// set() here reaches the transition as a theme change.
const StateProvider<ThemePalette> chosenPaletteProvider{[](Ref&) { return defaultPalette(); }};

// Swaps only the preset in the default palette, so two results differ in nothing else.
ThemePalette paletteOfPreset(const char* id) {
  ThemePalette palette = defaultPalette();
  palette.preset = presetPalette(std::string(id), false);
  return palette;
}

TEST(ThemeTransitionTest, AChangeBlendsTheColoursUntilItReachesTheNewTheme) {
  StateContainer container;
  container.override(paletteProvider, [](Ref& ref) { return ref.watch(chosenPaletteProvider); });
  const ThemePalette dark = paletteOfPreset("dunkel");
  const ThemePalette light = paletteOfPreset("hell");
  // Set before the transition is made, because its constructor applies the current palette without
  // blending.
  container.notifier(chosenPaletteProvider).set(dark);

  ThemeTransition transition(container);
  EXPECT_TRUE(sameColor(paletteOf().preset.page, dark.preset.page)) << "the first theme is there at once";
  EXPECT_FALSE(transition.isRunning());

  container.notifier(chosenPaletteProvider).set(light);
  EXPECT_TRUE(transition.isRunning());
  // Read before the event loop runs again, so the blend has hardly begun.
  EXPECT_FALSE(sameColor(paletteOf().preset.page, light.preset.page)) << "no jump to the new colours";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !transition.isRunning(); }, 5000));
  EXPECT_EQ(paletteOf(), light);

  // At 0.5 a channel going from 40 to 200 stands at 120. A flag has no middle value, so it is
  // taken from the second palette.
  const ThemePalette half = blendPalettes(dark, light, 0.5);
  EXPECT_TRUE(sameColor(half.preset.text, lerpColor(dark.preset.text, light.preset.text, 0.5)));
  EXPECT_EQ(half.preset.isDark, light.preset.isDark) << "the flags are the new theme's";
}

}  // namespace
}  // namespace velmora
