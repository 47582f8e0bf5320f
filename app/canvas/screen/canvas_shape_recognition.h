#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointF>

#include "app/canvas/painters/strokes_painter.h"

class QTimer;
class QVariantAnimation;

namespace velmora {

class BrainstormCanvasState;

// Shape recognition while drawing: holding the pen still runs the classifier on the stroke, a
// recognised shape replaces the stroke in a short morph, and once locked, moves with the button
// still down scale a closed shape or move an open shape's end (Shift makes it regular).
class CanvasShapeRecognition : public QObject {
  Q_OBJECT

 public:
  static constexpr int kHoldMs = 400;
  static constexpr int kRecheckMs = 150;
  static constexpr int kMorphMs = 260;
  // Pointer steps up to this long (px) are no motion; the pen is still within kHoldRadius.
  static constexpr double kStillMotion = 0.8;
  static constexpr double kHoldRadius = 4;
  // Moves this near (px) to where the shape locked change nothing.
  static constexpr double kEditDeadZone = 25;
  static constexpr double kMinReferenceRadius = 8;
  static constexpr double kMinScale = 0.2;
  static constexpr double kMaxScale = 6.0;

  // Milliseconds of a steady clock.
  using Clock = std::function<std::int64_t()>;

  explicit CanvasShapeRecognition(BrainstormCanvasState& state, Clock clock = {});
  ~CanvasShapeRecognition() override;

  // A point (screen) of the stroke: the hold tracking.
  void scheduleRecognition(const QPointF& p);
  // The hold timer's callback. The stroke first reaches the pointer where it rests.
  void runRecognition();
  // Ends the stroke being drawn at the pointer's screen position, where the smoothed path lags
  // behind it: a held pointer sends no more moves to catch up with, and a busy event loop
  // merges the last ones. Nothing while a shape is locked or when it is already there.
  void extendStrokeTo(const QPointF& screenPoint);
  void cancelShapeMorph();
  void editRecognizedShape(const QPointF& p, bool shiftHeld);
  void cancelHold();
  void resetPenRecognition();
  // The shape a release stores: the edited one, else the recognised target of the morph.
  std::optional<RecognizedShape> recognizedShape() const;

  // The clock of the hold tracking, for tests that step time by hand.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  QTimer* holdTimer() const { return holdTimer_; }
  // The running morph, null when none.
  QVariantAnimation* morphAnimation() const { return morph_; }

 private:
  void stopMorph();
  void lockShape(const RecognizedShape& shape, QVariantAnimation* animation);

  BrainstormCanvasState& state_;
  Clock clock_;
  QTimer* holdTimer_;
  QVariantAnimation* morph_ = nullptr;
};

}  // namespace velmora
