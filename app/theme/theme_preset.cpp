/*
 * Supplies the colour presets, either from fixed tables or derived from three colours.
 * presetPalette searches the list that builtInPresets builds once, while parseCustomPalette turns
 * stored text into three colours and passes them to buildCustomPalette. customColorsText writes
 * the text that the parser reads. The slot order ties the tables, makePreset and slotColors
 * together, and the order of the presets matters to the fallback.
 */
#include "app/theme/theme_preset.h"

#include "app/theme/color_rules.h"

#include <QStringList>

namespace velmora {

// Keep this order equal to the slot numbers in makePreset. A slot left out here would also be left
// out of the comparison below.
std::array<QColor, 17> ThemePreset::slotColors() const {
  return {page, panel, card,    surface,       raised,    field,  raisedStrong, highlight, mid,
          subtle, text, textSecondary, textMuted, border, borderStrong, grid, focus};
}

bool operator==(const ThemePreset& a, const ThemePreset& b) {
  if (a.id != b.id || a.name != b.name || a.isDark != b.isDark || a.isBeta != b.isBeta) return false;
  const auto x = a.slotColors();
  const auto y = b.slotColors();
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Compared at 8 bits because blended colours carry finer components than the same colour read
    // from an ARGB number.
    if (!sameColor(x[i], y[i])) return false;
  }
  return true;
}

namespace {

// The 17 slots as ARGB values in their numbered order.
using Slots = std::array<QRgb, 17>;

ThemePreset makePreset(const char* id, const char* name, bool isDark, bool isBeta, const Slots& s) {
  // Slot numbers start at 1 and the array at 0, so c(1) reads s[0].
  auto c = [&s](std::size_t slot) { return QColor::fromRgba(s[slot - 1]); };
  ThemePreset p;
  p.id = QString::fromLatin1(id);
  p.name = QString::fromLatin1(name);
  p.isDark = isDark;
  p.isBeta = isBeta;
  p.page = c(1);
  p.panel = c(2);
  p.card = c(3);
  p.surface = c(4);
  p.raised = c(5);
  p.field = c(6);
  p.raisedStrong = c(7);
  p.highlight = c(8);
  p.mid = c(9);
  p.subtle = c(10);
  p.text = c(11);
  p.textSecondary = c(12);
  p.textMuted = c(13);
  p.border = c(14);
  p.borderStrong = c(15);
  p.grid = c(16);
  p.focus = c(17);
  return p;
}

std::vector<ThemePreset> makeBuiltInPresets() {
  // The position counts: presetPalette falls back to entries 0 and 3, and defaultPalette takes the
  // first. A preset inserted before "hell" would shift the light fallback.
  return {
      makePreset("dunkel", "Dark", true, false,
                 {0xFF0A0A0A, 0xFF141414, 0xFF1F1F1F, 0xFF242424, 0xFF2E2E2E, 0xFF0D0D0D,
                  0xFF333333, 0x14FFFFFF, 0xFF525252, 0xFF2E2E2E, 0xFFF2F2F2, 0xFFB3B3B3,
                  0xFF808080, 0xFF2B2B2B, 0xFF3B3B3B, 0xFF212121, 0xFFF2F2F2}),
      makePreset("mitternacht", "Midnight", true, true,
                 {0xFF0A0D14, 0xFF111621, 0xFF1A2130, 0xFF1F2738, 0xFF293247, 0xFF070A10,
                  0xFF2E3850, 0x14FFFFFF, 0xFF4A5670, 0xFF293247, 0xFFEDF1F8, 0xFFABB5C9,
                  0xFF76819A, 0xFF27303F, 0xFF384459, 0xFF1C2433, 0xFFEDF1F8}),
      makePreset("nord", "Nord", true, true,
                 {0xFF242933, 0xFF2E3440, 0xFF3B4252, 0xFF434C5E, 0xFF4C566A, 0xFF1E222B,
                  0xFF505A6E, 0x14FFFFFF, 0xFF6C7A96, 0xFF4C566A, 0xFFECEFF4, 0xFFD8DEE9,
                  0xFF9AA5B8, 0xFF4A5468, 0xFF5A657C, 0xFF333B4A, 0xFFECEFF4}),
      makePreset("hell", "Light", false, false,
                 {0xFFBABABA, 0xFFC9C9C9, 0xFFDBDBDB, 0xFFE3E3E3, 0xFFD6D6D6, 0xFFC2C2C2,
                  0xFFD1D1D1, 0xFFFFFFFF, 0xFF737373, 0xFFA8A8A8, 0xFF171717, 0xFF404040,
                  0xFF616161, 0xFFADADAD, 0xFF999999, 0xFFA3A3A3, 0xFF404040}),
      makePreset("papier", "Paper", false, true,
                 {0xFFC9C0AE, 0xFFD5CCBA, 0xFFE6DECD, 0xFFEFE8D9, 0xFFE1D9C7, 0xFFBFB6A3,
                  0xFFDCD3C0, 0xFFFFFDF7, 0xFF7A7265, 0xFFADA595, 0xFF231F18, 0xFF4A4337,
                  0xFF6B6354, 0xFFB3AA97, 0xFFA09781, 0xFFADA493, 0xFF4A4337}),
  };
}

}  // namespace

const std::vector<ThemePreset>& builtInPresets() {
  // Built at the first call and kept until the program ends, so references into the list stay
  // valid.
  static const std::vector<ThemePreset> presets = makeBuiltInPresets();
  return presets;
}

const ThemePreset& presetPalette(const std::optional<std::string>& id, bool isDark) {
  const auto& presets = builtInPresets();
  if (id) {
    const QString wanted = QString::fromStdString(*id);
    for (const ThemePreset& preset : presets) {
      if (preset.id == wanted) return preset;
    }
  }
  return isDark ? presets[0] : presets[3];
}

ThemePreset buildCustomPalette(const QColor& page, const QColor& card, const QColor& text) {
  // Decided by luminance alone; when both are equally bright, the result counts as light.
  const bool dark = relativeLuminance(text) > relativeLuminance(page);
  // Where the derivation differs between dark and light results, the first factor is the dark one.
  auto pick = [dark](double darkFactor, double lightFactor) { return dark ? darkFactor : lightFactor; };
  ThemePreset p;
  p.id = QString::fromLatin1(kCustomPresetId);
  p.name = QStringLiteral("Custom");
  p.isDark = dark;
  p.isBeta = true;
  p.page = page;
  p.panel = lerpColor(page, card, 0.46);
  p.card = card;
  // A factor above 1 goes past the card, away from the page. With page 0x0A and card 0x1F a
  // component becomes 10 + 1.24 · 21 = 36.04, rounded to 0x24.
  p.surface = lerpColor(page, card, 1.24);
  // The dark factor goes beyond the card, while the light one stops between page and card.
  p.raised = lerpColor(page, card, pick(1.71, 0.85));
  p.field = lerpColor(page, card, 0.18);
  p.raisedStrong = lerpColor(page, card, pick(1.95, 0.7));
  // White at alpha 0x14 lets the colour beneath show through; the light result is a blend of card
  // and white instead.
  p.highlight = dark ? QColor::fromRgba(0x14FFFFFF) : lerpColor(card, Qt::white, 0.85);
  p.mid = lerpColor(page, text, 0.35);
  p.subtle = lerpColor(page, text, 0.14);
  p.text = text;
  // Here the blend starts at the text, so a larger factor means fainter text: 0.47 lies nearer to
  // the page than 0.26.
  p.textSecondary = lerpColor(text, page, 0.26);
  p.textMuted = lerpColor(text, page, 0.47);
  p.border = lerpColor(card, text, pick(0.06, 0.235));
  p.borderStrong = lerpColor(card, text, pick(0.135, 0.335));
  p.grid = lerpColor(page, text, 0.12);
  p.focus = text;
  return p;
}

std::optional<ThemePreset> parseCustomPalette(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // Empty parts are kept: "1,2,,3" has four parts and fails the count, while "1,2," has three and
  // fails at the empty number.
  const QStringList parts = QString::fromStdString(*text).split(QLatin1Char(','));
  if (parts.size() != 3) return std::nullopt;
  std::array<QColor, 3> colors;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    // Spaces around a number are accepted, but it must be decimal; a form such as 0xFF000000 is
    // refused.
    const qlonglong value = parts[i].trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    colors[static_cast<std::size_t>(i)] = colorFromArgb(value);
  }
  return buildCustomPalette(colors[0], colors[1], colors[2]);
}

std::string customColorsText(const QColor& page, const QColor& card, const QColor& text) {
  // Written as unsigned decimals, so opaque 0xFF8B5CF6 becomes 4287323382. Reading it back gives
  // the same colour at 8 bits per component, alpha included.
  return std::to_string(argbOf(page)) + "," + std::to_string(argbOf(card)) + "," +
         std::to_string(argbOf(text));
}

}  // namespace velmora
