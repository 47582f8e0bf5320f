#pragma once

#include <QPointF>

namespace velmora {

class BrainstormCanvasState;
class StateContainer;

// Reshaping the selected free curve by dragging its knots: the curve changes in memory on every
// move, always from its points at the start of the drag, and is stored once at the release, as
// one undo step under the transaction "kurve:" + id.
class CanvasCurveKnots {
 public:
  // Knots are taken within this many screen pixels.
  static constexpr double kKnotReach = 12;

  CanvasCurveKnots(StateContainer& container, BrainstormCanvasState& state);

  // A knot of the selected curve lies within reach of the screen point.
  bool knotUnderPointer(const QPointF& p) const;
  // A press near a knot starts its drag: true then.
  bool hitCurveKnot(const QPointF& p);
  void moveKnot(const QPointF& p);
  void finishKnotDrag();

 private:
  StateContainer& container_;
  BrainstormCanvasState& state_;
};

}  // namespace velmora
