#pragma once

#include <cstdint>
#include <optional>

#include <QPointF>

#include "app/canvas/painters/strokes_painter.h"
#include "app/canvas/screen/canvas_state_group.h"

namespace velmora {

// Shape recognition while drawing: the hold tracking (screen points, steady milliseconds), the
// morph shown, the shape once its morph completed and as last edited, and where editing began.
class ShapeRecognitionState : public CanvasStateGroup {
 public:
  using CanvasStateGroup::CanvasStateGroup;

  const std::optional<QPointF>& holdAnchor() const { return holdAnchor_; }
  const std::optional<QPointF>& lastPenPoint() const { return lastPenPoint_; }
  const std::optional<std::int64_t>& lastMotionMs() const { return lastMotionMs_; }
  const std::optional<ShapeMorph>& morph() const { return morph_; }
  const std::optional<RecognizedShape>& lockedShape() const { return lockedShape_; }
  const std::optional<RecognizedShape>& editedShape() const { return editedShape_; }
  const QPointF& editDeadZoneCenter() const { return editDeadZoneCenter_; }
  const std::optional<QPointF>& editStart() const { return editStart_; }
  double editReferenceRadius() const { return editReferenceRadius_; }

  // The pen is at p (screen); a motion time is given when it moved more than a tremble.
  void notePenPoint(const QPointF& p, std::optional<std::int64_t> motionMs);
  void holdAt(const std::optional<QPointF>& anchor) { holdAnchor_ = anchor; }
  void showMorph(ShapeMorph morph);
  void setMorphProgress(double progress);
  // The morph completed: the shape stays, and a drag from `pointer` edits it.
  void lock(const RecognizedShape& shape, const QPointF& pointer, double referenceRadius);
  void startEditAt(const QPointF& p) { editStart_ = p; }
  void showEdited(const RecognizedShape& edited);
  // Drops the morph and the shapes; the hold tracking stays.
  void dropShape();
  // Forgets all of the above; a morph still running then shows and locks nothing.
  void clear();

 private:
  std::optional<QPointF> holdAnchor_;
  std::optional<QPointF> lastPenPoint_;
  std::optional<std::int64_t> lastMotionMs_;
  std::optional<ShapeMorph> morph_;
  std::optional<RecognizedShape> lockedShape_;
  std::optional<RecognizedShape> editedShape_;
  QPointF editDeadZoneCenter_{0, 0};
  std::optional<QPointF> editStart_;
  double editReferenceRadius_ = 0;
};

}  // namespace velmora
