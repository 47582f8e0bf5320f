/*
 * Applies the container's current theme data first, then whatever value the listener is handed
 * later.
 */
#include "app/ui/theme/providers/theme_providers.h"

#include "app/ui/theme/application_theme.h"

namespace velmora {

Subscription followApplicationTheme(StateContainer& container) {
  applyThemeData(container.read(themeDataProvider));
  return container.listen(themeDataProvider, [](const ThemeData& theme) { applyThemeData(theme); });
}

}  // namespace velmora
