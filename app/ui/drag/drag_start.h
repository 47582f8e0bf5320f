#pragma once

#include <QPoint>

#include <optional>

namespace velmora {

// Tells a press that starts a drag from a click: the drag starts as soon as the pointer moves
// with the button held, but a hand that wobbles a pixel or two still clicks.
class DragStart {
 public:
  static constexpr int kDistance = 3;

  void press(QPoint position) { pressedAt_ = position; }
  void reset() { pressedAt_.reset(); }
  bool isPressed() const { return pressedAt_.has_value(); }
  std::optional<QPoint> pressedAt() const { return pressedAt_; }

  // True once the held pointer moved far enough from the press.
  bool movedFarEnough(QPoint position) const {
    return pressedAt_ && (position - *pressedAt_).manhattanLength() >= kDistance;
  }

 private:
  std::optional<QPoint> pressedAt_;
};

}  // namespace velmora
