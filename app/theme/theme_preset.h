#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

inline constexpr char kCustomPresetId[] = "eigenes";

// One colour preset of the program: 17 named slots every view takes its colours from.
struct ThemePreset {
  QString id;
  QString name;
  bool isDark = true;
  bool isBeta = false;

  QColor page;
  QColor panel;
  QColor card;
  QColor surface;
  QColor raised;
  QColor field;
  QColor raisedStrong;
  QColor highlight;
  QColor mid;
  QColor subtle;
  QColor text;
  QColor textSecondary;
  QColor textMuted;
  QColor border;
  QColor borderStrong;
  QColor grid;
  QColor focus;

  // The slots in their numbered order, page first.
  std::array<QColor, 17> slotColors() const;

  friend bool operator==(const ThemePreset& a, const ThemePreset& b);
};

// The five built-in presets in the order the theme chooser shows them: dunkel, mitternacht,
// nord, hell, papier.
const std::vector<ThemePreset>& builtInPresets();

// The built-in preset with exactly this id (letter case counts); without one, or for an id of no
// built-in preset (such as the custom one), Dark when `isDark` is set, else Light.
const ThemePreset& presetPalette(const std::optional<std::string>& id, bool isDark);

// The custom preset derived from three colours; dark when the text is brighter than the page.
ThemePreset buildCustomPalette(const QColor& page, const QColor& card, const QColor& text);

// The custom preset from its stored form, three ARGB integers "page,card,text"; none when the
// text is missing or is not exactly three integers.
std::optional<ThemePreset> parseCustomPalette(const std::optional<std::string>& text);

// The stored form that parseCustomPalette reads.
std::string customColorsText(const QColor& page, const QColor& card, const QColor& text);

}  // namespace velmora
