#pragma once

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/theme/theme_palette.h"

#include <QColor>
#include <QFont>
#include <QMargins>

#include <array>

namespace velmora {

// A text style of the type scale: face, CSS weight, size in logical pixels and colour.
struct TextStyle {
  FontFace face = FontFace::body;
  int weight = 400;
  qreal pixelSize = 14;
  QColor color;

  QFont font() const { return themeFont(face, weight, pixelSize); }
};

enum class TextRole {
  displayLarge,
  displayMedium,
  displaySmall,
  headlineMedium,
  titleLarge,
  titleMedium,
  bodyLarge,
  bodyMedium,
  bodySmall,
  labelLarge,
  labelMedium,
};
inline constexpr std::size_t kTextRoleCount = 11;

struct ColorScheme {
  QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface;
};

struct CardTheme {
  QColor color;
  qreal radius = 10;
  QColor borderColor;
  qreal borderWidth = 1;
};

// Buttons overlay their foreground at these alphas in each interaction state.
struct ButtonTheme {
  QColor background;  // transparent for outlined and text buttons
  QColor foreground;
  QColor borderColor;  // transparent: no side
  qreal borderWidth = 0;
  TextStyle text;
  QMargins padding;
  qreal radius = 8;
  qreal pressedOverlay = 0.1;
  qreal hoveredOverlay = 0.08;
  qreal focusedOverlay = 0.1;
};

struct InputTheme {
  QColor fill;
  QMargins contentPadding{16, 12, 16, 12};
  InputBorder border;
  InputBorder focusedBorder;
  TextStyle hintStyle;  // the decoration's one text style, used for hints and labels
};

struct MenuTheme {
  QColor background;
  qreal elevation = 0;
  qreal radius = 8;
  QColor borderColor;
  TextStyle text;
};

struct DialogTheme {
  QColor background;
  qreal elevation = 0;
  qreal radius = 12;
  QColor borderColor;
  TextStyle title;
  TextStyle content;
};

struct ToggleColors {
  QColor selected, unselected;
};

struct CheckBoxTheme {
  ToggleColors fill;
  QColor checkColor;
  QColor sideColor;
  qreal sideWidth = 1.5;
};

struct SwitchTheme {
  ToggleColors thumb, track, trackOutline;
};

struct SliderTheme {
  QColor activeTrack, inactiveTrack, thumb, overlay;
};

struct TooltipTheme {
  QColor background;
  qreal radius = 6;
  TextStyle text;
};

struct SnackBarTheme {
  QColor background;
  TextStyle text;
};

struct TextSelectionTheme {
  QColor cursor, selection, handle;
};

// Everything the application theme needs, resolved from one palette. Built anew on every
// palette change; the Qt form (palette and style sheet) is made from it in one place.
struct ThemeData {
  ThemePalette palette;
  bool isDark = true;
  QColor accent;
  QColor onAccent;
  QColor pageBackground;
  ColorScheme colorScheme;
  std::array<TextStyle, kTextRoleCount> textStyles;
  CardTheme card;
  ButtonTheme elevatedButton, outlinedButton, textButton;
  InputTheme input;
  QColor dividerColor;
  qreal dividerThickness = 1;
  MenuTheme popupMenu, menu, dropDownMenu;
  DialogTheme dialog;
  CheckBoxTheme checkBox;
  ToggleColors radio;
  SwitchTheme switchTheme;
  SliderTheme slider;
  QColor progressIndicator;
  TooltipTheme tooltip;
  SnackBarTheme snackBar;
  TextSelectionTheme textSelection;

  const TextStyle& text(TextRole role) const { return textStyles[static_cast<std::size_t>(role)]; }
};

ThemeData buildThemeData(const ThemePalette& palette);

}  // namespace velmora
