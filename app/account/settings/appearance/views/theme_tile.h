#pragma once

#include <QWidget>

#include "app/theme/theme_preset.h"

namespace velmora {

class ElidedLabel;
class PalettePreview;
class SelectionDot;

// One choice of the Theme section, 168 px wide: the preset's preview with the current accent
// and a row of a dark or light icon, the name and the selection mark. A click emits `tapped`.
class ThemeTile : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 168;

  ThemeTile(ThemePreset preset, bool selected, QWidget* parent = nullptr);

  const ThemePreset& preset() const { return preset_; }
  bool isSelected() const { return selected_; }

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ThemePreset preset_;
  bool selected_;
  PalettePreview* preview_;
};

}  // namespace velmora
