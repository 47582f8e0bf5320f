#pragma once

#include <cstdint>
#include <memory>

#include <QPointF>
#include <Qt>

namespace velmora {

class BrainstormCanvasState;
class CanvasConnections;
class CanvasPen;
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
  // When the event happened, in microseconds; the pen's smoothing measures speed with it.
  std::int64_t timestampUs = 0;
};

// The canvas's own press, move and release steps. They see every pointer event over the canvas,
// also those that a node view takes.
class CanvasPointerHandlers {
 public:
  CanvasPointerHandlers(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections);
  ~CanvasPointerHandlers();

  CanvasPen& pen() { return *pen_; }

  // Qt reports a wheel notch as 120 eighths of a degree; one notch scrolls this many pixels
  // when the platform gives no pixel delta.
  static constexpr double kWheelPixelsPerNotch = 100;

  // True when the press selected a connection, so it is not also a tap on empty canvas.
  bool press(const CanvasPointerEvent& event);
  // A primary press that neither a node view nor the steps above took: dragging it pans.
  void pressOnEmptyCanvas(const CanvasPointerEvent& event);
  void move(const CanvasPointerEvent& event);
  void release(const CanvasPointerEvent& event);
  // dy in logical pixels, positive when scrolling down (zooms out), about the pivot (screen).
  void wheel(const QPointF& pivot, double dy);
  // The vertical scroll in the handlers' sense from Qt's deltas (angle: positive when up).
  static double wheelScrollDown(const QPointF& pixelDelta, const QPointF& angleDelta);
  bool isDragPanning() const { return dragPanning_; }
  // A pinch: its focal point in window coordinates (pans compare differences of it) and in the
  // canvas area (the zoom pivot), and the factor of this update alone, which multiplies the zoom.
  void scaleStart(const QPointF& focalGlobal, bool shiftHeld);
  void scaleUpdate(const QPointF& focalGlobal, const QPointF& focalInArea, double factor, bool shiftHeld);

 private:
  void updatePenPointer();
  void sendCanvasCursor(const QPointF& p);
  // The strict overlap of the marquee with the nodes' unrotated boxes; Shift adds.
  void marqueeSelect(bool shiftHeld);
  // The marquee in canvas units to the members, or its end.
  void publishMarquee(bool clear);
  // The zoom about a pivot (screen point), the canvas point under it kept in place.
  void zoomAbout(const QPointF& pivot, double zoom);
  bool scaleGestureBlocked(bool shiftHeld) const;
  // A node other than a pen stroke covers the press (its unrotated box on screen).
  bool pressIsOnNodeBox(const QPointF& p) const;

  StateContainer& container_;
  BrainstormCanvasState& state_;
  CanvasConnections& connections_;
  std::unique_ptr<CanvasPen> pen_;
  // The pan that a one-pointer drag on empty canvas makes; it shares `panAnchor` with the
  // middle-button and Ctrl pans.
  bool dragPanning_ = false;
};

}  // namespace velmora
