#include "app/account/settings/views/settings_style.h"

namespace velmora {
namespace {

QFont faceAt(const QString& family, double pixels, int weight) {
  QFont font(family);
  // Qt sizes fractional text in points; at the logical 96 dpi a point is 4/3 pixel.
  font.setPointSizeF(pixels * 0.75);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

}  // namespace

const SettingsPalette& settingsPalette() {
  static const SettingsPalette palette;
  return palette;
}

QFont bodyFont(double pixels, int weight) { return faceAt("IBM Plex Mono", pixels, weight); }

QFont headingFont(double pixels, int weight) { return faceAt("JetBrains Mono", pixels, weight); }

QFont glyphFont(double pixels) { return faceAt("lucide", pixels, 400); }

}  // namespace velmora
