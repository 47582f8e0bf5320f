#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointF>

#include "app/canvas/painters/strokes_painter.h"
#include "app/canvas/screen/canvas_pointer_handlers.h"

namespace velmora {

class BrainstormCanvasState;
class CanvasConnections;
class CanvasCurveKnots;
class CanvasShapeRecognition;
class StateContainer;

// What shape recognition while drawing adds to the pen. Each default does nothing; the pen
// installs its own recognition, and tests may replace it.
struct PenRecognitionHooks {
  // A point of the stroke (screen) for the hold tracking.
  std::function<void(const QPointF&)> scheduleRecognition = [](const QPointF&) {};
  // The stroke ended: the pending hold is cancelled.
  std::function<void()> cancelHold = [] {};
  std::function<void()> resetPenRecognition = [] {};
  // The recognised shape the release stores instead of the raw stroke, if any.
  std::function<std::optional<RecognizedShape>()> recognizedShape = [] { return std::optional<RecognizedShape>(); };
  // A recognised shape has locked: pressed moves edit it instead of drawing.
  std::function<bool()> shapeLocked = [] { return false; };
  std::function<void(const QPointF&, bool shiftHeld)> editRecognizedShape = [](const QPointF&, bool) {};
};

// The pen's share of the canvas's pointer steps: drawing a stroke and storing it as a pen node,
// and selecting and dragging stored strokes, which have no node view of their own.
class CanvasPen {
 public:
  // The selection's box on screen, grown by this much, belongs to the selection, not the pen.
  static constexpr double kSelectionMargin = 16;

  CanvasPen(StateContainer& container, BrainstormCanvasState& state, CanvasConnections& connections);
  ~CanvasPen();

  void setRecognitionHooks(PenRecognitionHooks hooks) { recognition_ = std::move(hooks); }
  CanvasShapeRecognition& shapeRecognition() { return *shapeRecognition_; }

  // The event at the screen point belongs to the pen: the user may edit, the pen is on, Shift is
  // up, no frame transform runs and the point is off the selection and its curve's knots.
  bool penAllowedAt(const QPointF& p, bool shiftHeld) const;
  bool pointerOverSelection(const QPointF& p) const;

  // The steps of the canvas's dispatch. Each returns true when it took the event.
  // A primary press where the pen is allowed erases with the eraser on, else starts a stroke.
  bool pressToDraw(const CanvasPointerEvent& event);
  // A primary press on a knot of the selected curve starts its drag; on a stored stroke it
  // selects the stroke (Shift adds) and, without Shift, starts its drag.
  bool pressOnStroke(const CanvasPointerEvent& event);
  // A pressed move erases, drags a knot or a stroke, or extends the stroke being drawn.
  bool move(const CanvasPointerEvent& event);
  // The release ends a knot drag and takes it, stores a recognised shape and goes on, or stores
  // the raw stroke and takes it.
  bool releaseStroke(const QPointF& releasePosition);
  // Later in the release: the stroke drag ends as one undo step.
  void endStrokeMove();

  // Stores the stroke being drawn, or the given shape, as a pen node; the stroke is dropped in
  // any case. Nothing for a viewer.
  void commitStroke(const std::optional<RecognizedShape>& shape);
  // One step of a stroke drag to the screen point.
  void moveStroke(const std::string& id, const QPointF& p);
  // Deletes every pen stroke within the eraser's reach of the screen point, as one undo step;
  // other nodes stay. The reach is twice the pen width, at least 6, in screen pixels.
  void eraseAt(const QPointF& p);

 private:
  StateContainer& container_;
  BrainstormCanvasState& state_;
  CanvasConnections& connections_;
  std::unique_ptr<CanvasCurveKnots> knots_;
  std::unique_ptr<CanvasShapeRecognition> shapeRecognition_;
  PenRecognitionHooks recognition_;
};

}  // namespace velmora
