#pragma once

#include <QColor>
#include <QFont>

namespace velmora {

// The palette slots and faces the settings pages draw with, in one place until the theme's
// palette reaches the views: the Dark preset with its default accent.
struct SettingsPalette {
  QColor page{0x0A, 0x0A, 0x0A};
  QColor surface{0x24, 0x24, 0x24};
  QColor raised{0x2E, 0x2E, 0x2E};
  QColor field{0x0D, 0x0D, 0x0D};
  QColor raisedStrong{0x33, 0x33, 0x33};
  QColor text{0xF2, 0xF2, 0xF2};
  QColor textSecondary{0xB3, 0xB3, 0xB3};
  QColor textMuted{0x80, 0x80, 0x80};
  QColor border{0x2B, 0x2B, 0x2B};
  QColor borderStrong{0x3B, 0x3B, 0x3B};
  QColor accent{0x8B, 0x5C, 0xF6};
};

const SettingsPalette& settingsPalette();

// Body and heading faces at a size in logical pixels (fractions allowed).
QFont bodyFont(double pixels, int weight = 400);
QFont headingFont(double pixels, int weight = 400);

// An icon glyph of the icon font at a pixel size.
QFont glyphFont(double pixels);

}  // namespace velmora
