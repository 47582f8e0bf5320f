/*
 * Holds the one current theme and hands it to Qt. applyThemeData() stores the new data first, then
 * sets style, palettes, fonts and style sheet from it, and emits changed() last, so listeners
 * already read the new values through paletteOf() or currentThemeData().
 */
#include "app/ui/theme/application_theme.h"

#include "app/ui/theme/focus_marks.h"

#include "app/ui/theme/qt_theme.h"
#include "app/ui/theme/theme_style.h"

#include <QApplication>
#include <QWidget>

namespace velmora {

// Starts from the default palette, so reads before the first applyThemeData() find a complete
// theme.
ApplicationTheme::ApplicationTheme() : data_(buildThemeData(defaultPalette())) {}

ApplicationTheme& ApplicationTheme::instance() {
  static ApplicationTheme* theme = new ApplicationTheme;  // lives until the process ends
  return *theme;
}

namespace {

void setClassFonts(const ThemeData& t) {
  // A general application font clears the per-class ones, so it goes first.
  QApplication::setFont(t.text(TextRole::bodyMedium).font());
  QApplication::setFont(t.elevatedButton.text.font(), "QPushButton");
  const QFont field = t.input.hintStyle.font();
  for (const char* cls : {"QLineEdit", "QTextEdit", "QPlainTextEdit", "QAbstractSpinBox", "QComboBox"}) {
    QApplication::setFont(field, cls);
  }
  QApplication::setFont(t.popupMenu.text.font(), "QMenu");
  QApplication::setFont(t.dropDownMenu.text.font(), "QComboBoxListView");
  QApplication::setFont(t.tooltip.text.font(), "QTipLabel");
}

void setClassPalettes(const ThemeData& t) {
  const QPalette base = qtPaletteFor(t);
  QApplication::setPalette(base);
  // Dialogs and menus differ from the base in their window colour alone.
  QPalette dialog = base;
  dialog.setColor(QPalette::Window, t.dialog.background);
  QApplication::setPalette(dialog, "QDialog");
  QPalette menu = base;
  menu.setColor(QPalette::Window, t.popupMenu.background);
  QApplication::setPalette(menu, "QMenu");
}

}  // namespace

void applyThemeData(const ThemeData& data) {
  ApplicationTheme& theme = ApplicationTheme::instance();
  theme.data_ = data;
  // Without a QApplication the data is still stored and the signal sent, but the widget settings
  // are skipped.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The style is installed once and kept on later theme changes; QApplication takes ownership of
    // it.
    if (!dynamic_cast<ThemeStyle*>(QApplication::style())) QApplication::setStyle(new ThemeStyle);
    installFocusMarks();
    setClassPalettes(theme.data_);
    setClassFonts(theme.data_);
    qApp->setStyleSheet(styleSheetFor(theme.data_));
    // Custom-painted views read the palette when they paint.
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
  }
  emit theme.changed();
}

const ThemeData& currentThemeData() { return ApplicationTheme::instance().data(); }

// The argument is ignored: every widget gets the same palette, by reference to the stored data.
const ThemePalette& paletteOf(const QWidget*) { return currentThemeData().palette; }

}  // namespace velmora
