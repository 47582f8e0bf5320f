#pragma once

#include <QWidget>

#include "app/theme/theme_palette.h"

class QPainter;

namespace velmora {

// A miniature of a window in a palette's own colours: a top bar, a side block and small cards,
// 108 px high. Cards that do not fit are cut off.
class PalettePreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 108;

  explicit PalettePreview(ThemePalette palette, QWidget* parent = nullptr);

  void setPalette(ThemePalette palette);
  const ThemePalette& previewPalette() const { return palette_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemePalette palette_;
};

}  // namespace velmora
