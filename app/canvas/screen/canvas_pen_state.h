#pragma once

#include <cstdint>
#include <optional>

#include <QPointF>

#include "app/canvas/screen/canvas_state_group.h"
#include "app/canvas/screen/value_notifier.h"

namespace velmora {

// The pen tool: whether it draws or erases, its colour and width, and the pen's pointer (canvas
// point; its painter listens to it directly).
class CanvasPenState : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  bool active() const { return active_; }
  bool erasing() const { return erasing_; }
  std::int64_t color() const { return color_; }
  double width() const { return width_; }
  ValueNotifier<std::optional<QPointF>>& pointer() { return pointer_; }
  const ValueNotifier<std::optional<QPointF>>& pointer() const { return pointer_; }

  void setActive(bool active);
  // Leaving the pen leaves the eraser as well.
  void toggle();
  void setErasing(bool erasing);
  void setColor(std::int64_t color);
  void setWidth(double width);

 private:
  bool active_ = false;
  bool erasing_ = false;
  std::int64_t color_ = 0xFFFFFFFFLL;
  double width_ = 3.0;
  ValueNotifier<std::optional<QPointF>> pointer_;
};

}  // namespace velmora
