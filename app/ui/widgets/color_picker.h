#pragma once

#include "app/core/state_container.h"
#include "app/ui/widgets/color_hex.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QVBoxLayout;

namespace velmora {

class ColorSwatch;

// Chooses a colour as the records store it: below 0 no colour (the owner's default), 0 to 999
// an entry of the colour palette, 1000 and above an ARGB value. A panel 272 wide with the
// palette swatches (optionally led by a no-colour option), the recent colours, and a custom
// chooser with a saturation/value square, a hue strip and a hex field.
class ColorPicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 272;

  // `extraOptionLabel`: when given, a first swatch stands for -1 ("Basic" shows it plain, any
  // other label with the no-colour icon). The recent colours come from the container's
  // recentColorsProvider.
  ColorPicker(StateContainer& container, std::int64_t value, std::optional<QString> extraOptionLabel,
              QWidget* parent = nullptr);

  std::int64_t value() const { return value_; }
  // Marks another value as chosen; the custom colour stays as it is.
  void setValue(std::int64_t value);

  bool isCustomOpen() const { return customOpen_; }
  const HsvColor& customColor() const { return hsv_; }
  // The hex field, made when the custom chooser first opens.
  QLineEdit* hexField() const { return hexField_; }
  std::vector<ColorSwatch*> paletteSwatches() const;
  const std::vector<ColorSwatch*>& recentSwatches() const { return recentSwatches_; }

 signals:
  void picked(std::int64_t value);
  // A preview of the value under the pointer or in the custom chooser; none when it ends.
  void hovered(std::optional<std::int64_t> value);

 private:
  class SaturationValueSquare;
  class HueSlider;
  class CustomToggle;
  class ColorPreview;

  void pickColor(std::int64_t value);
  void toggleCustom();
  void setPickerHsv(const HsvColor& hsv, bool fromHexField = false);
  void buildCustomChooser();
  void rebuildRecent(const std::vector<std::int64_t>& colors);
  void updateSelection();

  std::int64_t value_;
  std::optional<QString> extraOptionLabel_;
  bool customOpen_ = false;
  HsvColor hsv_;
  StateContainer& container_;
  Subscription recentSubscription_;

  QVBoxLayout* column_ = nullptr;
  QWidget* swatchArea_ = nullptr;
  QWidget* recentArea_ = nullptr;
  QGridLayout* recentGrid_ = nullptr;
  std::vector<ColorSwatch*> recentSwatches_;
  QWidget* customArea_ = nullptr;
  QPropertyAnimation* customAnimation_ = nullptr;
  CustomToggle* toggle_ = nullptr;
  SaturationValueSquare* square_ = nullptr;
  HueSlider* hueSlider_ = nullptr;
  ColorPreview* preview_ = nullptr;
  QLineEdit* hexField_ = nullptr;
};

}  // namespace velmora
