/*
 * Translates the theme data into the two forms Qt widgets take: a QPalette of colour roles and one
 * style sheet. Both are built from the same ThemeData, so widgets drawn from either agree. The
 * small helpers at the top turn colours, lengths and margins into style sheet text. The button
 * rules in the sheet select by a dynamic property, which setButtonVariant sets on the button.
 */
#include "app/ui/theme/qt_theme.h"

#include "app/theme/color_rules.h"
#include "app/ui/theme/theme_data.h"

#include <QAbstractButton>
#include <QStyle>

namespace velmora {

namespace {

// The hex form carries no alpha, so only opaque colours use it. Others write alpha as 0 to 255: a
// colour at 0.08 ends in 20.
QString css(const QColor& c) {
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Replaces the alpha rather than scaling it: a half-transparent colour at 0.12 comes out at 0.12,
// not 0.06.
QColor withAlpha(QColor c, qreal alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

// The button's background with its foreground laid over at `alpha`, as an opaque-where-possible
// colour (style sheets cannot stack an overlay on a background).
QColor overlaid(const ButtonTheme& b, qreal alpha) {
  // A transparent background has no colour to mix from, so the foreground itself goes on at this
  // alpha and lets the surface behind show through.
  if (b.background.alpha() == 0) return withAlpha(b.foreground, alpha);
  return lerpColor(b.background, b.foreground, alpha);
}

// QString::number ignores the locale, so 1.5 gives "1.5px" even where the system writes a decimal
// comma.
QString px(qreal value) { return QString::number(value) + QStringLiteral("px"); }

// Style sheets order the sides top, right, bottom, left, while QMargins starts at the left:
// QMargins(12, 8, 20, 8) becomes "8px 20px 8px 12px".
QString padding(const QMargins& m) {
  return QStringLiteral("%1 %2 %3 %4").arg(px(m.top()), px(m.right()), px(m.bottom()), px(m.left()));
}

// Writes the base rule of one button kind and then its states. The state rules weigh the same, so
// where several match the later one wins: pressed over focus, focus over hover, and disabled over
// them all. Moving a line changes which state shows.
QString buttonRules(const QString& selector, const ButtonTheme& b, const ThemeData& t) {
  const QString side = b.borderWidth > 0 ? px(b.borderWidth) + " solid " + css(b.borderColor)
                                         : QStringLiteral("none");
  QString s;
  s += selector + " { background-color: " + css(b.background) + "; color: " + css(b.foreground) +
       "; border: " + side + "; border-radius: " + px(b.radius) + "; padding: " + padding(b.padding) +
       "; }\n";
  // The state rules name only what changes; border, radius and padding stay those of the base
  // rule.
  s += selector + ":hover { background-color: " + css(overlaid(b, b.hoveredOverlay)) + "; }\n";
  s += selector + ":focus { background-color: " + css(overlaid(b, b.focusedOverlay)) + "; }\n";
  s += selector + ":pressed { background-color: " + css(overlaid(b, b.pressedOverlay)) + "; }\n";
  const QColor& text = t.palette.preset.text;
  // Buttons without a fill stay without one when disabled; only their text fades.
  s += selector + ":disabled { background-color: " +
       css(b.background.alpha() == 0 ? QColor(Qt::transparent) : withAlpha(text, 0.12)) +
       "; color: " + css(withAlpha(text, 0.38)) + "; }\n";
  return s;
}

}  // namespace

QPalette qtPaletteFor(const ThemeData& t) {
  const ThemePreset& p = t.palette.preset;
  QPalette pal;
  // Fills all three colour groups, so a window that loses activation keeps its colours.
  auto both = [&pal](QPalette::ColorRole role, const QColor& color) {
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    pal.setColor(QPalette::Disabled, role, color);
  };
  both(QPalette::Window, p.page);
  both(QPalette::WindowText, p.text);
  both(QPalette::Base, p.field);
  both(QPalette::AlternateBase, p.panel);
  both(QPalette::Text, p.text);
  both(QPalette::PlaceholderText, p.textMuted);
  both(QPalette::Button, p.raisedStrong);
  both(QPalette::ButtonText, p.text);
  both(QPalette::BrightText, Qt::white);
  both(QPalette::Light, p.raised);
  both(QPalette::Midlight, p.raisedStrong);
  both(QPalette::Mid, p.mid);
  both(QPalette::Dark, p.border);
  both(QPalette::Shadow, Qt::black);
  // The same pair as `selection` in styleSheetFor, so selected text looks alike whether a widget
  // paints from the palette or the sheet.
  both(QPalette::Highlight, t.textSelection.selection);
  both(QPalette::HighlightedText, p.text);
  both(QPalette::Link, t.accent);
  both(QPalette::LinkVisited, t.accent);
  both(QPalette::ToolTipBase, t.tooltip.background);
  both(QPalette::ToolTipText, t.tooltip.text.color);
  // Has to follow the calls of `both`, which would otherwise overwrite the muted disabled colours.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, p.textMuted);
  }
  return pal;
}

QString styleSheetFor(const ThemeData& t) {
  const ThemePreset& p = t.palette.preset;
  const QString selection = "selection-background-color: " + css(t.textSelection.selection) +
                            "; selection-color: " + css(p.text) + ";";
  QString s;
  // This selector matches every push button, so one without a variant looks elevated. The two
  // below add an attribute, which makes them more specific, and they win for buttons that carry
  // it.
  s += buttonRules(QStringLiteral("QPushButton"), t.elevatedButton, t);
  s += buttonRules(QStringLiteral("QPushButton[buttonVariant=\"outlined\"]"), t.outlinedButton, t);
  s += buttonRules(QStringLiteral("QPushButton[buttonVariant=\"text\"]"), t.textButton, t);

  const InputTheme& in = t.input;
  const QString fields = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox");
  s += fields + " { background-color: " + css(in.fill) + "; color: " + css(p.text) + "; border: " +
       px(in.border.width) + " solid " + css(in.border.color) + "; border-radius: " + px(in.border.radius) +
       "; padding: " + padding(in.contentPadding) + "; " + selection + " }\n";
  // Only the border's colour changes with focus; its width stays, so the text inside does not
  // move.
  s += "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus"
       " { border-color: " + css(in.focusedBorder.color) + "; }\n";
  s += "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled { color: " + css(p.textMuted) + "; }\n";
  s += "QComboBox::drop-down { border: none; width: 28px; }\n";
  s += "QComboBox QAbstractItemView { background-color: " + css(t.dropDownMenu.background) +
       "; color: " + css(t.dropDownMenu.text.color) + "; border: 1px solid " + css(t.dropDownMenu.borderColor) +
       "; outline: none; " + selection + " }\n";

  const MenuTheme& m = t.popupMenu;
  s += "QMenu { background-color: " + css(m.background) + "; color: " + css(m.text.color) +
       "; border: 1px solid " + css(m.borderColor) + "; border-radius: " + px(m.radius) +
       "; padding: 6px 0px; }\n";
  s += "QMenu::item { background-color: transparent; padding: 8px 20px 8px 12px; }\n";
  // A faint tint of the text colour marks the selected entry, so the entry's own text colour can
  // stay as it is.
  s += "QMenu::item:selected { background-color: " + css(withAlpha(p.text, 0.08)) + "; }\n";
  s += "QMenu::item:disabled { color: " + css(p.textMuted) + "; }\n";
  s += "QMenu::icon { padding-left: 12px; }\n";
  s += "QMenu::separator { height: 1px; background-color: " + css(t.dividerColor) + "; margin: 6px 0px; }\n";
  s += "QMenuBar { background-color: " + css(t.menu.background) + "; color: " + css(p.text) +
       "; border-bottom: 1px solid " + css(t.menu.borderColor) + "; }\n";

  s += "QToolTip { background-color: " + css(t.tooltip.background) + "; color: " + css(t.tooltip.text.color) +
       "; border: none; border-radius: " + px(t.tooltip.radius) + "; padding: 4px 8px; }\n";

  // 4 and 5 are QFrame::HLine and QFrame::VLine. The shared rule sets the least size both ways;
  // the next two cap only the thin direction, so a line can still stretch along its length.
  s += "QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { border: none; background-color: " +
       css(t.dividerColor) + "; min-height: " + px(t.dividerThickness) + "; min-width: " +
       px(t.dividerThickness) + "; }\n";
  s += "QFrame[frameShape=\"4\"] { max-height: " + px(t.dividerThickness) + "; }\n";
  s += "QFrame[frameShape=\"5\"] { max-width: " + px(t.dividerThickness) + "; }\n";
  // Applies only to frames whose surfaceRole property is "card"; other frames keep their look.
  s += "QFrame[surfaceRole=\"card\"] { background-color: " + css(t.card.color) + "; border: " +
       px(t.card.borderWidth) + " solid " + css(t.card.borderColor) + "; border-radius: " +
       px(t.card.radius) + "; }\n";

  const SliderTheme& sl = t.slider;
  s += "QSlider::groove:horizontal { height: 4px; border-radius: 2px; background-color: " +
       css(sl.inactiveTrack) + "; }\n";
  s += "QSlider::sub-page:horizontal { border-radius: 2px; background-color: " + css(sl.activeTrack) + "; }\n";
  s += "QSlider::add-page:horizontal { border-radius: 2px; background-color: " + css(sl.inactiveTrack) + "; }\n";
  // The negative margins let the handle stand out of the 4-pixel groove: 4 + 6 + 6 = 16 high, and
  // radius 8 makes it round.
  s += "QSlider::handle:horizontal { width: 16px; height: 16px; margin: -6px 0px; border-radius: 8px;"
       " background-color: " + css(sl.thumb) + "; }\n";
  // Under the pointer the handle grows to 4 + 10 + 10 = 24 high. Its 4-pixel border is the overlay
  // ring, which leaves the thumb 16 high inside; clipping to the padding keeps the thumb's colour
  // out from under the ring.
  s += "QSlider::handle:horizontal:hover, QSlider::handle:horizontal:pressed { width: 24px; height: 24px;"
       " margin: -10px -4px; border-radius: 12px; border: 4px solid " + css(sl.overlay) +
       "; background-clip: padding; }\n";

  // The transparent text colour hides the percentage, for which a 4-pixel bar has no room.
  s += "QProgressBar { background-color: " + css(p.border) + "; border: none; border-radius: 2px;"
       " max-height: 4px; color: transparent; }\n";
  s += "QProgressBar::chunk { background-color: " + css(t.progressIndicator) + "; border-radius: 2px; }\n";

  // Slim scroll bars without arrows, so scrolling lists stay calm.
  s += "QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }\n";
  s += "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }\n";
  // A 10-pixel bar less 2 pixels of margin on each side leaves a handle 6 wide, so radius 3 rounds
  // its ends fully.
  s += "QScrollBar::handle { background-color: " + css(p.borderStrong) + "; border-radius: 3px; margin: 2px; }\n";
  s += "QScrollBar::handle:hover { background-color: " + css(p.mid) + "; }\n";
  // The least length keeps the handle large enough to grab when the content is very long.
  s += "QScrollBar::handle:vertical { min-height: 32px; }\n";
  s += "QScrollBar::handle:horizontal { min-width: 32px; }\n";
  s += "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n";
  s += "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n";
  return s;
}

void setButtonVariant(QAbstractButton* button, ButtonVariant variant) {
  // Indexed by the variant's numeric value, so the order must match ButtonVariant. "outlined" and
  // "text" must also match the selectors in styleSheetFor; "elevated" has no selector of its own
  // and takes the plain QPushButton rule.
  static constexpr const char* kNames[] = {"elevated", "outlined", "text"};
  button->setProperty(kButtonVariantProperty, QString::fromLatin1(kNames[static_cast<int>(variant)]));
  // Set on the button itself, because buttonRules writes no font into the sheet.
  button->setFont(themeFont(FontFace::heading, variant == ButtonVariant::outlined ? 400 : 600, 14));
  // A changed property only takes effect in the style sheet after a re-polish.
  button->style()->unpolish(button);
  button->style()->polish(button);
  button->update();
}

}  // namespace velmora
