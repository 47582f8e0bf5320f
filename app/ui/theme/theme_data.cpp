/*
 * Derives each control's colours, sides and text style from one preset plus two resolved colours,
 * the accent and the colour that goes on it. buildThemeData stores those two first because nearly
 * every later group reads them back from t. Most groups are filled by position, so reordering
 * members in theme_data.h silently moves values to other members of the same type. Trailing
 * members left out here keep the defaults declared there, such as a button's radius and overlay
 * alphas.
 */
#include "app/ui/theme/theme_data.h"

namespace velmora {

namespace {

// Works on a copy, so the accent passed in keeps its own alpha.
QColor withOpacity(QColor color, qreal alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

// ThemeData::text indexes this table by TextRole's integer value, so the rows must stay in the
// enum's order: titleLarge is 4 and finds the 600-weight, 16 px row. A missing row would still
// compile and give a default style without a colour.
std::array<TextStyle, kTextRoleCount> textStylesFor(const ThemePreset& p) {
  using F = FontFace;
  return {{
      {F::heading, 700, 32, p.text},         // display large
      {F::heading, 700, 24, p.text},         // display medium
      {F::heading, 700, 20, p.text},         // display small
      {F::heading, 700, 18, p.text},         // headline medium
      {F::heading, 600, 16, p.text},         // title large
      {F::body, 500, 14, p.text},            // title medium
      {F::body, 400, 14, p.text},            // body large
      {F::body, 400, 12, p.textSecondary},   // body medium
      {F::body, 400, 11, p.textMuted},       // body small
      {F::heading, 600, 14, p.text},         // label large
      {F::body, 400, 12, p.textMuted},       // label medium
  }};
}

}  // namespace

ThemeData buildThemeData(const ThemePalette& palette) {
  const ThemePreset& p = palette.preset;
  ThemeData t;
  t.palette = palette;
  t.isDark = p.isDark;
  t.accent = resolveAccentColor(palette);
  t.onAccent = onAccentColor(palette);
  t.pageBackground = p.page;

  const QColor white(Qt::white);
  // Secondary and error are the same for every preset; what is drawn on them follows isDark.
  t.colorScheme = {t.accent,  t.onAccent, QColor(0x3B, 0x82, 0xF6), p.isDark ? p.text : white,
                   QColor(0xEF, 0x44, 0x44), p.isDark ? QColor(Qt::black) : white, p.surface, p.text};
  t.textStyles = textStylesFor(p);

  t.card = {p.card, 10, p.border, 1};

  // A valid colour with alpha 0, unlike a default QColor, which is invalid.
  const QColor none(Qt::transparent);
  t.elevatedButton = {t.accent, t.onAccent, none, 0, {FontFace::heading, 600, 14, t.onAccent},
                      QMargins(20, 12, 20, 12)};
  t.outlinedButton = {none, p.textSecondary, p.border, 1, {FontFace::heading, 400, 14, p.textSecondary},
                      QMargins(24, 12, 24, 12)};
  // Text buttons keep the toolkit's text style and padding; only their colour is the accent.
  t.textButton = {none, t.accent, none, 0, {FontFace::heading, 600, 14, t.accent}, QMargins(12, 8, 12, 8)};

  // Set member by member so that contentPadding keeps its default.
  t.input.fill = p.field;
  t.input.border = outlineInputBorder(p.border);
  t.input.focusedBorder = outlineInputBorder(t.accent);
  t.input.hintStyle = {FontFace::body, 400, 14, p.textMuted};

  t.dividerColor = p.border;

  const qreal menuElevation = p.isDark ? 0 : 8;
  const TextStyle menuText{FontFace::body, 400, 12, p.text};
  t.popupMenu = {p.surface, menuElevation, 8, p.border, menuText};
  t.menu = {p.surface, menuElevation, 8, p.border, menuText};
  t.dropDownMenu = {p.surface, menuElevation, 8, p.border, menuText};

  t.dialog = {p.surface, p.isDark ? 0.0 : 12.0, 12, p.border, {FontFace::heading, 600, 16, p.text},
              {FontFace::body, 400, 13, p.textSecondary}};

  t.checkBox = {{t.accent, none}, p.isDark ? p.page : white, p.borderStrong, 1.5};
  t.radio = {t.accent, p.textMuted};
  // Each pair is selected first, then unselected: thumb, track and outline.
  t.switchTheme = {{white, p.textMuted}, {t.accent, p.panel}, {t.accent, p.border}};
  t.slider = {t.accent, p.border, t.accent, accentOverlay(palette)};
  t.progressIndicator = t.accent;
  t.tooltip = {p.isDark ? QColor(0x3B, 0x3B, 0x3B) : QColor(0x1C, 0x1C, 0x1C), 6,
               {FontFace::body, 400, 11, QColor(0xF2, 0xF2, 0xF2)}};
  t.snackBar = {p.surface, {FontFace::body, 400, 12, p.text}};
  t.textSelection = {t.accent, withOpacity(t.accent, 0.3), t.accent};
  return t;
}

}  // namespace velmora
