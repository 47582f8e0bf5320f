#pragma once

#include "app/model/settings/app_settings_notifier.h"
#include "app/core/state_container.h"
#include "app/ui/theme/theme_data.h"
#include "app/theme/theme_palette.h"

namespace velmora {

// The palette the app settings choose; computed again whenever the settings change (every
// change of appearance and every profile open).
inline const Provider<ThemePalette> paletteProvider{[](Ref& ref) {
  const AppSettings& settings = ref.watch(appSettingsProvider);
  return paletteForSettings(settings.themeId(), settings.customColors(), settings.isDark(),
                            settings.accentColor());
}};

inline const Provider<ThemeData> themeDataProvider{
    [](Ref& ref) { return buildThemeData(ref.watch(paletteProvider)); }};

// Applies the container's theme to the whole application now and after every change; the
// root view keeps the subscription while it lives.
[[nodiscard]] Subscription followApplicationTheme(StateContainer& container);

}  // namespace velmora
