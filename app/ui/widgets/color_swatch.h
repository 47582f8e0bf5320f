#pragma once

#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>

namespace velmora {

// One 24 × 24 colour choice of the picker: filled with its colour, radius 5, a 2 px `text`
// border when selected, else 1 px `border`, with an optional icon in the middle.
class ColorSwatch : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 24;

  ColorSwatch(QColor color, bool selected, std::int64_t value, std::optional<icons::Icon> icon,
              QWidget* parent = nullptr);

  std::int64_t value() const { return value_; }
  QColor color() const { return color_; }
  bool isSelected() const { return selected_; }
  bool hasIcon() const { return icon_.has_value(); }
  void setSelected(bool selected);

  std::function<void(std::int64_t)> onTap;
  // The swatch's value while the pointer is over it, none when it leaves.
  std::function<void(std::optional<std::int64_t>)> onHover;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  QColor color_;
  bool selected_;
  std::int64_t value_;
  std::optional<icons::Icon> icon_;
};

}  // namespace velmora
