#pragma once

#include "app/ui/theme/theme_data.h"
#include "app/theme/theme_palette.h"

#include <QObject>

class QWidget;

namespace velmora {

// The one theme of the application. applyTheme turns a palette into the theme data and its Qt
// form and sets them on the whole application at once, so every open window restyles together;
// views that derive state of their own from the palette listen to `changed`.
class ApplicationTheme : public QObject {
  Q_OBJECT

 public:
  static ApplicationTheme& instance();

  const ThemeData& data() const { return data_; }

 signals:
  void changed();

 private:
  ApplicationTheme();
  friend void applyThemeData(const ThemeData& theme);
  ThemeData data_;
};

void applyThemeData(const ThemeData& theme);
inline void applyTheme(const ThemePalette& palette) { applyThemeData(buildThemeData(palette)); }

// The current theme data; before the first applyTheme that of the default palette.
const ThemeData& currentThemeData();

// The palette of the theme that `view` is shown in. There is one application theme, so every
// view gets the same palette; before any theme is applied it is Dark with the accent #8B5CF6.
const ThemePalette& paletteOf(const QWidget* view = nullptr);

}  // namespace velmora
