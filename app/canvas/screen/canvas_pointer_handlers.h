#pragma once

#include <QPointF>
#include <Qt>

namespace velmora {

class BrainstormCanvasState;
class CanvasConnections;
class StateContainer;

// One pointer event over the canvas area, as the handlers need it: the screen point in the
// area, the window position (pans compare only differences of it), the buttons held (1 primary,
// 4 middle) and the keyboard modifiers.
struct CanvasPointerEvent {
  static constexpr int kPrimaryButton = 1;
  static constexpr int kMiddleButton = 4;

  QPointF position;
  QPointF globalPosition;
  int buttons = 0;
  Qt::KeyboardModifiers modifiers{};
};

// The canvas's own press, move and release steps. They see every pointer event over the canvas,
// also those that a node view takes.
class CanvasPointerHandlers {
 public:
  CanvasPointerHandlers(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections);

  // True when the press selected a connection, so it is not also a tap on empty canvas.
  bool press(const CanvasPointerEvent& event);
  void move(const CanvasPointerEvent& event);
  void release(const CanvasPointerEvent& event);

 private:
  void updatePenPointer();
  void sendCanvasCursor(const QPointF& p);

  StateContainer& container_;
  BrainstormCanvasState& state_;
  CanvasConnections& connections_;
};

}  // namespace velmora
