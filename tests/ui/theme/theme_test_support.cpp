/*
 * Loads the fonts only while none are listed, yet applies the requested preset on every call, so a
 * test can switch themes without reloading.
 */
#include "tests/ui/theme/theme_test_support.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora::testing {

QString testFontsFolder() { return QStringLiteral(VELMORA_TEST_FONTS_DIR); }

void useBundledTheme(const char* presetId) {
  if (bundledFonts().files.empty()) loadBundledFonts(testFontsFolder());
  applyTheme({presetPalette(std::string(presetId), true), QColor::fromRgba(kDefaultAccent)});
}

}  // namespace velmora::testing
