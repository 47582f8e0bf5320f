#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/theme/theme_palette.h"

namespace velmora {

// Picks a text colour from the palette the label is shown with, at every paint, so the label
// follows theme changes by itself.
using PaletteColor = std::function<QColor(const ThemePalette&)>;
PaletteColor slotColor(QColor ThemePreset::*slot);
PaletteColor fixedColor(QColor color);

// One line of text that ends in an ellipsis when it does not fit. By default it takes the free
// width; `fixedWidth` makes it as wide as its text.
class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  ElidedLabel(const QFont& font, PaletteColor color, bool fixedWidth = false,
              QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  PaletteColor color_;
  bool fixedWidth_;
};

}  // namespace velmora
